// Carrying out a change of the stock tables all or nothing (see
// save_journal.h): under the save lock of the data directory, a save some
// workstation left half-made is finished first, then the change is planned
// from the tables as they stand, written to the journal and made.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "store/stock/save_plan.h"

namespace bjadi::store {

// `plan` runs under the lock; nothing from it means there is nothing to
// write (the journal is left empty). True when a plan was carried out.
bool saveJournalled(SaveAreas& areas, const std::function<std::optional<SavePlan>()>& plan);
// The same with the journal of the data root `root` named (saveJournalled
// takes the directory of the item master).
bool saveJournalledIn(const std::filesystem::path& root, SaveAreas& areas,
                      const std::function<std::optional<SavePlan>()>& plan);

// One record written, or appended, as a save of its own, for the writes
// that belong to no document (counters, count tags, operator records, the
// goods-not-loaded register): cut short, the next start finishes it, its
// index entries included. `role` names the table in the journal (any letter
// but I, K, S and M); `root` is the data root. Throws dbf::Error.
void writeRecordJournalled(const std::filesystem::path& root, char role, dbf::Area& area, uint32_t recno,
                           FieldList fields);
void appendRecordJournalled(const std::filesystem::path& root, char role, dbf::Area& area, size_t identifying,
                            FieldList fields);

}  // namespace bjadi::store
