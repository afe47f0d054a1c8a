// The printed memoranda: the admin memo, the driver's delivery-note
// receipt (TTSJ), the return memo, the receivables memo (each one page of
// report lines) and the expedition to finance.
#pragma once

#include <string>
#include <vector>

#include "dispatch/memo_chain.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

struct MemoForm {
  std::vector<reports::ReportLine> lines;  // one page
  std::vector<std::vector<reports::ReportLine>> more;  // the expedition's further pages
  int width = 0;
};

// The form of the memo's kind (relations, city and driver read from the
// open RELASI and KARYAWAN); the expedition to finance in pages of
// `perPage` notes.
MemoForm memoForm(const Memo& memo, int perPage = 55);

// Writes the form as a report series and offers the output choice; true
// when it went out to a printer.
bool printMemoForm(const MemoForm& form);

}  // namespace bjadi::dispatch
