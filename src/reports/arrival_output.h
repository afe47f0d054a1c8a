// The shipment arrival recapitulation as its workbook: columns A to AX, a
// column AY for shipments that could not be checked when some branch's
// tables are missing, and a row naming those tables.
#pragma once

#include "platform/sheet/workbook.h"
#include "reports/arrival_request.h"

namespace bjadi::reports {

sheet::Workbook arrivalWorkbook(const ArrivalRequest& request, const ArrivalResult& result);

}  // namespace bjadi::reports
