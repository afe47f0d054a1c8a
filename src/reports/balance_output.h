// The stock on hand reports laid out: the report file (grouped by product
// group, subtotals, total) and the workbook.
#pragma once

#include <vector>

#include "platform/sheet/workbook.h"
#include "reports/balance_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

std::vector<ReportLine> balanceHeading(const BalanceRequest& request, const BalanceResult& result);
// The viewer's width: that of heading line 4.
int balanceWidth(const BalanceRequest& request);
void balanceReport(const BalanceRequest& request, const BalanceResult& result, PageSink& sink);
sheet::Workbook balanceWorkbook(const BalanceRequest& request, const BalanceResult& result);

}  // namespace bjadi::reports
