// The tables of the counting operations for one branch's table set, each
// under the alias the counting routines read it by:
//   "Tag1"    count tags          "Acuan"  book-stock snapshot
//   "Stock"   balances            "Kartu"  ledger
//   "Invoice" document headers    "MASTBRJ", "SETUP", "GOLONG"
//   "draft1"/"draft2"   delivery-note drafts (headers by INVOICE, lines by KODE+GUDANG)
//   "imgnr_1"/"imgnr_2" imaginary notes (headers by NOMOR, lines by KODE+GUDANG)
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bjadi::counting {

struct CountTable {
  std::string table, alias;
  std::vector<std::string> indexes;  // attached in this order; the first controls
  bool exclusive = false;
};

// What each operation opens (branch ' ' = the unsuffixed set).
enum class CountUse { TagEntry, TagFromDocument, Listings, Snapshot, Variance, Adjustment, TagDeletion };
std::vector<CountTable> countTables(CountUse use, char branch);

// Opens every table of the use, waiting as BUKAFILE does for a table held
// elsewhere. False (every table closed, a damaged file told on the message
// line) when one cannot be opened.
bool openCountTables(CountUse use, char branch);

}  // namespace bjadi::counting
