// The production notes entered late (ELHP): the "PROD+" headers of branch
// P dated in a period whose entry date (AUDIT) is after the note's date,
// with the days between and who entered them.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::production {

struct LateEntriesRequest {
  Date from, to;
  int perPage = 50;
};

struct LateEntry {
  std::string number, operatorNik, operatorName;
  Date date, entered;
  long daysLate() const { return long(entered.serial() - date.serial()); }
};

// Opens branch P's headers and the operators; false when an open was given up.
bool openLateEntryTables();
// From the open "Invoice" (branch P's headers) and "TRANSAK", by date.
std::vector<LateEntry> lateEntries(const LateEntriesRequest& request);
inline constexpr int kLateEntriesWidth = 80;
void lateEntriesReport(const LateEntriesRequest& request, const std::vector<LateEntry>& rows,
                       reports::PageSink& sink);

}  // namespace bjadi::production
