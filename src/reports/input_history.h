// The input history of the ledger (HIST): who entered which row and when.
#pragma once

#include <vector>

#include "reports/card_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

// The report width.
inline constexpr int kHistoryWidth = 180;

std::vector<ReportLine> historyHeading(const CardRequest& request);

// Writes the history of the request into `sink` over the card tables opened
// for CardTables::History. Returns the number of pages.
int inputHistory(const CardRequest& request, PageSink& sink);

}  // namespace bjadi::reports
