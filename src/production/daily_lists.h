// The daily lists of branch P's documents (REKAPHP: production receipts,
// form "PROD+", pieces in; SJKIRIM: delivery notes and shipments, forms
// "JUAL+", "KNVS-", "KRCB+", pieces out): each document's lines dated in a
// period, the counter and number on its first line.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "production/dated_documents.h"
#include "reports/paged_report.h"

namespace bjadi::production {

enum class DailyList { Receipts, Deliveries };

struct DailyListRequest {
  DailyList kind = DailyList::Receipts;
  std::string kode, gudang;  // prefixes (blank: all)
  Date from, to;
  int perPage = 55;
};

struct DailyListLine {
  DocumentLine line;
  std::string nama;
  double quantity = 0, cartons = 0;
};

// From the tables openDatedDocumentTables opens.
std::vector<DailyListLine> dailyListLines(const DailyListRequest& request);

int dailyListWidth(const DailyListRequest& request);
void dailyListReport(const DailyListRequest& request, const std::vector<DailyListLine>& lines,
                     reports::PageSink& sink);

}  // namespace bjadi::production
