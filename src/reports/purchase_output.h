// LPBL (166 characters), DPBL (156 with values, 124 without) and KLAIM3
// (79, one page per delivery note) as report files.
#pragma once

#include <vector>

#include "reports/paged_report.h"
#include "reports/purchase_request.h"

namespace bjadi::reports {

inline constexpr int kPurchaseWidth = 166, kClaimWidth = 79;
inline int purchaseDetailWidth(bool valueLayout) { return valueLayout ? 156 : 124; }

void purchaseReport(const PurchaseRequest& request, const PurchaseResult& result, PageSink& sink);
void purchaseDetailReport(const PurchaseDetailRequest& request, const std::vector<PurchaseDetailLine>& lines,
                          PageSink& sink);
// No page at all when there is no note.
void claimReport(const std::vector<ClaimNote>& notes, PageSink& sink);

}  // namespace bjadi::reports
