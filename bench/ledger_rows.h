// Deterministic ledger rows shaped like the stock ledger, the same for both
// stores under comparison.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::bench {

struct LedgerRow {
  std::string form, invoice, urutan, kode, gudang, tanggal, nota, kdcb, op, ktr, operatorNik;
  int64_t masuk = 0, keluar = 0;
  double harga = 0;
};

// `count` rows; `salt` varies the stream (the appended rows differ from the loaded ones).
std::vector<LedgerRow> makeRows(size_t count, uint64_t salt);
// Writes the row's stock fields (form, number, item, warehouse, date, in,
// out) into the current record of a ledger area.
void writeStockFields(dbf::Area& ledger, const LedgerRow& row);
// The item codes the rows use.
std::vector<std::string> itemCodes(size_t rowCount);

}  // namespace bjadi::bench
