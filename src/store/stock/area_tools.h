// Helpers the stock routines share beside the public ones of work_area.h:
// finding an order by its key, appending and locking while others hold the
// table, and adding to a number under a fresh record lock.
#pragma once

#include <string_view>

#include "platform/dbf/dbf.h"
#include "store/stock/work_area.h"

namespace bjadi::store::detail {

// Attached index (1-based) whose key is the expression, 0 when none.
int orderWithKey(dbf::Area& area, std::string_view keyExpression);

// Appends a blank record, current and locked, waiting while the header is
// locked elsewhere (as store::waitForLock does).
void appendLocked(dbf::Area& area);
// Takes the whole-table lock, waiting as store::waitForLock does.
void lockWholeTable(dbf::Area& area);

// Adds delta to a numeric field of the current record under its lock:
// the value added to is the one in the file while the lock is held.
void addUnderLock(dbf::Area& area, std::string_view field, double delta);

}  // namespace bjadi::store::detail
