// The printed memoranda: the admin memo, the driver's delivery-note
// receipt (TTSJ), the return memo and the receivables memo, each one
// page of report lines.
#pragma once

#include <string>
#include <vector>

#include "dispatch/memo_chain.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

struct MemoForm {
  std::vector<reports::ReportLine> lines;
  int width = 0;
};

// The form of the memo's kind (relations, city and driver read from the
// open RELASI and KARYAWAN).
MemoForm memoForm(const Memo& memo);

// Writes the form as a report series and offers the output choice; true
// when it went out to a printer.
bool printMemoForm(const MemoForm& form);

}  // namespace bjadi::dispatch
