// The stock per date reports laid out: STP's report file (families, page
// sums, running totals and, in the value layout, the in-transit lines) and
// workbook; STPGB's report file.
#pragma once

#include <vector>

#include "platform/sheet/workbook.h"
#include "reports/paged_report.h"
#include "reports/per_date_request.h"

namespace bjadi::reports {

inline constexpr int kPerDateLines = 50;

std::vector<ReportLine> perDateHeading(const PerDateRequest& request);
void perDateReport(const PerDateRequest& request, const PerDateResult& result, PageSink& sink);
sheet::Workbook perDateWorkbook(const PerDateRequest& request, const PerDateResult& result);

std::vector<ReportLine> combinedPerDateHeading(const CombinedPerDateRequest& request);
void combinedPerDateReport(const CombinedPerDateRequest& request, const std::vector<CombinedPerDateRow>& rows,
                           PageSink& sink);

}  // namespace bjadi::reports
