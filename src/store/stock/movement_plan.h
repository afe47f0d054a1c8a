// The save plan (save_plan.h) of stock-movement documents as the files
// stand: the header written or appended, the stored rows replayed, new rows
// appended, and the net change of every balance and item total.
#pragma once

#include <vector>

#include "store/stock/movement_save.h"
#include "store/stock/save_plan.h"

namespace bjadi::store {

// The plan of saving `doc` (its number already drawn) as the files stand.
SavePlan planMovement(SaveAreas& areas, const MovementDocument& doc);
// The same for documents saved together (of different forms); the balances
// and item totals move once each by what all of them change.
SavePlan planMovements(SaveAreas& areas, const std::vector<MovementDocument>& docs);

}  // namespace bjadi::store
