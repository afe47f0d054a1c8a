// Finishing the step of a save plan that a writer began and died in, from
// what its LANGKAH note says it saw (journal_text.h).
#pragma once

#include <optional>
#include <string>

#include "store/stock/save_plan.h"

namespace bjadi::store {

// Completes step `step` of the plan from what it saw then. Returns a problem
// (in the operator's words) when the files no longer show whether the step
// was made; the step is then left as it is.
std::optional<std::string> finishStep(const SavePlan& plan, size_t step, const std::string& seen,
                                      SaveAreas& areas);

}  // namespace bjadi::store
