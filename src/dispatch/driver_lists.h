// The goods on a driver memo, listed three ways: "D" by item, "S" by
// delivery note, "R" a receipt-style recapitulation of the notes.
#pragma once

#include <string>

#include "dispatch/memo_chain.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

int driverListWidth(char kind);
void driverList(char kind, const Memo& memo, int perPage, reports::PageSink& sink);

}  // namespace bjadi::dispatch
