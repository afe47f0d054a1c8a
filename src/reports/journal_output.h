// The journals laid out: the movement journal (157 characters) and the
// sales journal (171), as report files and as workbooks.
#pragma once

#include <vector>

#include "platform/sheet/workbook.h"
#include "reports/journal_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

int journalWidth(const JournalRequest& request);
std::vector<ReportLine> journalHeading(const JournalRequest& request);
void journalReport(const JournalRequest& request, const std::vector<JournalDocument>& docs, PageSink& sink);
sheet::Workbook journalWorkbook(const JournalRequest& request, const std::vector<JournalDocument>& docs);

}  // namespace bjadi::reports
