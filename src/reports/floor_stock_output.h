// RMS (195 characters), SFSK (149) and KSFSK (127) as report files, and the
// workbooks of RMS and KSFSK.
#pragma once

#include <vector>

#include "platform/sheet/workbook.h"
#include "reports/floor_stock_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

inline constexpr int kTurnoverWidth = 195, kPhysicalWidth = 149, kPhysicalCardWidth = 127;

// The records by product group: GOLONG's groups in order, then "LAIN-LAIN"
// for items of any other group.
std::vector<ProductGroup> turnoverGroups(std::vector<TurnoverRecord>& records);

void turnoverReport(const TurnoverRequest& request, const std::vector<TurnoverRecord>& records,
                    const std::vector<ProductGroup>& groups, PageSink& sink);
sheet::Workbook turnoverWorkbook(const TurnoverRequest& request, const std::vector<TurnoverRecord>& records,
                                 const std::vector<ProductGroup>& groups);

void physicalReport(const PhysicalRequest& request, const PhysicalResult& result, PageSink& sink);

void physicalCardReport(const PhysicalRequest& request, const std::vector<PhysicalCard>& cards, PageSink& sink);
sheet::Workbook physicalCardWorkbook(const PhysicalRequest& request, const std::vector<PhysicalCard>& cards);

}  // namespace bjadi::reports
