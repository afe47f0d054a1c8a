// The mutation recapitulation as a report file, 225 characters wide.
#pragma once

#include <vector>

#include "reports/mutation_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

inline constexpr int kMutationWidth = 225;

std::vector<ReportLine> mutationHeading(const MutationRequest& request);
// No page at all when the code range holds no stock row.
void mutationReport(const MutationRequest& request, const MutationEntries& entries, PageSink& sink);

}  // namespace bjadi::reports
