// The shipment recapitulations as report files: D4 (217 characters), D42
// (226), D44 (235) and EVKR (187).
#pragma once

#include "reports/paged_report.h"
#include "reports/shipment_request.h"

namespace bjadi::reports {

inline constexpr int kD4Width = 217, kD42Width = 226, kD44Width = 235, kEvkrWidth = 187;

// No page at all when no item is listed.
void d4Report(const D4Request& request, const std::vector<D4Row>& rows, PageSink& sink);
void d42Report(const D42Request& request, const GroupedRows42& result, PageSink& sink);
void d44Report(const D44Request& request, const D44Result& result, PageSink& sink);
void evkrReport(const EvkrRequest& request, const EvkrResult& result, PageSink& sink);

}  // namespace bjadi::reports
