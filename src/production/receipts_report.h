// The production receipts per item and date (HP1): the "PROD+" rows of a
// table set's ledger in a period, summed per item (summary) or listed row by
// row under each item (detail), with prices and values, or for the
// warehouse department the entry date and who entered the note instead.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::production {

struct ReceiptsRequest {
  std::string code;    // item code prefix (blank: all)
  std::string gudang;  // warehouse prefix; with allWarehouses false exactly that warehouse
  Date from, to;
  bool rekap = true;
  bool allWarehouses = true;
  int perPage = 50;
  bool values = true;  // false: the warehouse department's layout
};

struct ReceiptRow {
  std::string kode, nama, satuan, invoice, enteredBy;
  Date tanggal, audit;
  double masuk = 0, iBox = 0, iPak = 0, dos = 0, pak = 0, harga4 = 0;
};

// Opens what the report reads for a table set (' ' = the unsuffixed set);
// false when the operator gave up an open.
bool openReceiptTables(char branch);

// The rows counted, in code order, from the open "Kartu" (the ledger),
// "MASTBRJ", "Invoice" and "TRANSAK" (names of who entered the notes).
std::vector<ReceiptRow> receiptRows(const ReceiptsRequest& request);

// The report's width (its rule) and pages.
int receiptsWidth(const ReceiptsRequest& request);
void receiptsReport(const ReceiptsRequest& request, const std::vector<ReceiptRow>& rows, reports::PageSink& sink);

}  // namespace bjadi::production
