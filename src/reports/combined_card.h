// The combined stock card (KGB) over up to ten warehouses of branch "P".
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

struct CombinedRequest {
  std::string kode;                  // items whose code begins with it
  Date from, to;
  std::vector<std::string> gudang;   // the ten warehouse fields (blanks ignored)
  int perPage = 55;
};

inline constexpr int kCombinedWidth = 116;

// The rows of the request are gathered in the scratch table `scratch` (a
// name from CREATETEMPLETE; the table and its index are left for the caller
// to delete) and written into `sink`. The branch "P" tables are open under
// "Stock" (items), "Kartu" (ledger, item+warehouse+date), "Invoice"
// (headers, FORM+INVOICE) and "Setup". Returns the number of pages.
int combinedCard(const CombinedRequest& request, const std::string& scratch, PageSink& sink);

}  // namespace bjadi::reports
