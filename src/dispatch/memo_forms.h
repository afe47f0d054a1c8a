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

// The driver receipt's weekday columns (Monday to Saturday), which the
// realised receipts follow: the column heading, a note's line with its
// relation and boxes under the weekday of `day`, where that line ends, and
// the boxes per weekday and in total.
extern const char* const kReceiptColumns;
int receiptWeekday(const Date& day);  // 1 Monday .. 6 Saturday; 0 Sunday or none
std::string receiptLine(int n, const std::string& note, const std::string& city, const std::string& name,
                        const Date& day, double boxes);
int receiptLineEnd(int weekday);
struct ReceiptDays {
  double perDay[7] = {}, total = 0;
  void add(const Date& day, double boxes);
  std::string totals() const;
};

// Writes the form as a report series and offers the output choice; true
// when it went out to a printer.
bool printMemoForm(const MemoForm& form);

}  // namespace bjadi::dispatch
