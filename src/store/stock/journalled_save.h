// Carrying out a change of the stock tables all or nothing (see
// save_journal.h): under the save lock of the data directory, a save some
// workstation left half-made is finished first, then the change is planned
// from the tables as they stand, written to the journal and made.
#pragma once

#include <functional>
#include <optional>

#include "store/stock/save_plan.h"

namespace bjadi::store {

// `plan` runs under the lock; nothing from it means there is nothing to
// write (the journal is left empty). `written` is told once the plan is in
// the journal and synced. True when a plan was carried out.
bool saveJournalled(SaveAreas& areas, const std::function<std::optional<SavePlan>()>& plan,
                    const std::function<void()>& written = {});

}  // namespace bjadi::store
