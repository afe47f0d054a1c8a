// Making the steps of a save plan (save_plan.h) on the tables, each under
// its record's lock, telling the journal what each step found just before
// it writes (the LANGKAH notes of journal_text.h).
#pragma once

#include <functional>
#include <string>

#include "store/stock/save_plan.h"

namespace bjadi::store {

// Writes into each step what it will find as the tables stand (under the
// save lock, nothing but the plan changes them meanwhile), so that the
// journal can finish every step from the plan alone when the notes of the
// steps did not reach the disk.
void expectSeen(SavePlan& plan, SaveAreas& areas);
// Makes one step; `note` is told what it saw before the first write.
void runStep(const SaveStep& step, SaveAreas& areas, const std::function<void(const std::string& seen)>& note);
// Makes steps from..end, telling `note` what each saw before it writes.
void runSteps(const SavePlan& plan, SaveAreas& areas, size_t from,
              const std::function<void(size_t step, const std::string& seen)>& note);

}  // namespace bjadi::store
