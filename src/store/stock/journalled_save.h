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
// write (the journal is left empty). `written` is told once the plan is in
// the journal and synced. True when a plan was carried out.
bool saveJournalled(SaveAreas& areas, const std::function<std::optional<SavePlan>()>& plan,
                    const std::function<void()>& written = {});
// The same with the journal of the data root `root` named (saveJournalled
// takes the directory of the item master).
bool saveJournalledIn(const std::filesystem::path& root, SaveAreas& areas,
                      const std::function<std::optional<SavePlan>()>& plan,
                      const std::function<void()>& written = {});

class SaveJournal;

// Carries out `plan` for a caller that already holds the save lock
// (`journal`, a save left over finished): written to the journal, made,
// synced, the journal emptied.
void carryOutPlan(SaveJournal& journal, SaveAreas& areas, SavePlan& plan, const std::function<void()>& written = {});

// Records of one table written, deleted or appended (writeStep and
// appendStep of `role`) as one save, for the writes that belong to no
// document (count tags, the goods-not-loaded register): cut short, the next
// start finishes it, index entries included. For a caller that holds the
// save lock. `role` is any letter but I, K, S and M. Throws dbf::Error.
void saveRecordsJournalled(SaveJournal& journal, char role, dbf::Area& area, std::vector<SaveStep> steps);

// One record written, or appended, as a save of its own, for the writes
// that belong to no document (counters, count tags, operator records, the
// goods-not-loaded register): cut short, the next start finishes it, its
// index entries included. `role` names the table in the journal (any letter
// but I, K, S and M); `root` is the data root. Throws dbf::Error.
void writeRecordJournalled(const std::filesystem::path& root, char role, dbf::Area& area, uint32_t recno,
                           FieldList fields);
// The same for steps that depend on what the records hold (a count of wrong
// passwords, a counter): `plan` runs under the save lock, after a save left
// over is finished, so what it reads no other journalled writer changes
// before its steps are made. Nothing from it writes nothing.
void saveRecordsJournalledIn(const std::filesystem::path& root, char role, dbf::Area& area,
                             const std::function<std::vector<SaveStep>()>& plan);
void appendRecordJournalled(const std::filesystem::path& root, char role, dbf::Area& area, size_t identifying,
                            FieldList fields);

}  // namespace bjadi::store
