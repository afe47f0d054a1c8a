// The delivery evaluation laid out: the text report (248 characters) and
// the workbook.
#pragma once

#include <vector>

#include "dispatch/evaluation_request.h"
#include "platform/sheet/workbook.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

inline constexpr int kEvaluationWidth = 248;

void evaluationReport(const EvaluationRequest& request, const std::vector<EvaluationRow>& rows,
                      reports::PageSink& sink);
sheet::Workbook evaluationWorkbook(const EvaluationRequest& request, const std::vector<EvaluationRow>& rows);

}  // namespace bjadi::dispatch
