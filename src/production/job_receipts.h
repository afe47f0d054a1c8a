// The production receipts per job (HP2): a branch's "PROD+" ledger rows
// whose job (RELASI) begins with a prefix, dated in a period, summed per job
// and item (summary) or listed row by row, with price and value.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::production {

struct JobReceiptsRequest {
  std::string job;  // job number prefix (blank: all)
  Date from, to;
  bool rekap = true;
  int perPage = 50;
};

struct JobReceipt {
  std::string job, nota, kode, nama;
  Date tanggal;
  double masuk = 0, dos = 0, harga4 = 0;
};

// Opens what the report reads for branch `branch`'s table set; false when
// the operator gave up an open.
bool openJobReceiptTables(char branch);

// From the open "Kartu" and "MASTBRJ", by job, then date and note; a
// cancelled row (BATAL) is left out.
std::vector<JobReceipt> jobReceipts(const JobReceiptsRequest& request);

int jobReceiptsWidth(const JobReceiptsRequest& request);
void jobReceiptsReport(const JobReceiptsRequest& request, const std::vector<JobReceipt>& rows,
                       reports::PageSink& sink);

}  // namespace bjadi::production
