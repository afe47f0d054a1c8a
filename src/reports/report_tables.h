// Opening the tables of the stock reports for one branch's table set, each
// under the alias and in the order its walk reads it:
//   "MASTBRJ" items, KODE (NAMA second)      "Setup" the setup rows
//   "Stock"   balances, KODE+GUDANG          "GOLONG" product groups, URUTAN+KODE
//   "Kartu"   ledger: KODE+GUDANG+date (stock per date, recapitulation),
//             KODE+date (stock on hand: sales), FORM+INVOICE (journals)
//   "Invoice" document headers, date (journals)
//   "PATRON2" parent codes, KODE (stock on hand)
//   "draft1"/"draft2" drafted delivery notes, "Relasi" (stock per date)
//   "Kartu1".."Kartu11" the branch ledgers, FORM+INVOICE (stock per date, "P")
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bjadi::reports {

struct TableToOpen {
  std::string table, alias;
  std::vector<std::string> indexes;
};

// Opens the tables in order; false (all closed again, the operator told of
// a file error) when one cannot be opened.
bool openReportTables(const std::vector<TableToOpen>& tables);

enum class StockReportTables { OnHand, PerDate, CombinedPerDate, Recapitulation, Journal };

// ' ' = the unsuffixed set.
bool openStockReportTables(StockReportTables which, char branch);

// The branches whose ledgers the head office searches for receipts of its
// shipments, in search order.
inline constexpr std::string_view kReceivingBranches = "JSBDLUIHMKA";

// The KET of the setup row `key` (trimmed); `otherwise` when there is none.
std::string setupText(std::string_view key, std::string_view otherwise = {});

// The name report titles give the table set of `branch` (' ' = the
// unsuffixed set): the installation's setup row "KDCB-" + branch when it
// has one, else the branch's name (CABANG); trimmed. SETUP must be open.
std::string tableSetTitle(char branch);

// The reader class: true (value layout) unless the department begins with
// the warehouse division's code (setup row "DVSGUDANG"; "XXXXXXX" when the
// row is missing for the stock per date, empty for the stock on hand).
bool valueLayoutFor(std::string_view dept, std::string_view missingDivision);

}  // namespace bjadi::reports
