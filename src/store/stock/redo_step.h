// Making a logged save again after a power cut (save_recovery.h): each step
// is brought to the value its plan says it leaves, whatever of it, or of
// the saves logged before or after it, reached the disk. Made in log order,
// the steps leave every record as the last save left it.
#pragma once

#include <optional>
#include <string>

#include "store/stock/save_plan.h"

namespace bjadi::store {

// Step `step` of the plan again, from what the plan expected it to find (a
// plan without expectations cannot be made again: a problem is returned).
// Returns a problem (in the operator's words) when the record it names is
// gone; the step is then left undone. The indexes are whole.
std::optional<std::string> redoStep(const SavePlan& plan, size_t step, SaveAreas& areas);

}  // namespace bjadi::store
