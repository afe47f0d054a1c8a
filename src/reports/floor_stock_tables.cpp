/*
 * Opens the tables the floor stock reports need for one branch's set. The items, setup, groups,
 * stock and ledger tables are always opened; the physical reports also get the header, relation,
 * draft, driver memorandum and memTMP tables.
 */
#include "reports/floor_stock_tables.h"

#include "reports/report_tables.h"
#include "store/catalogue.h"

namespace bjadi::reports {

bool openFloorStockTables(char branch, bool physical) {
  using store::Family;
  // The branch's stock, ledger and header files and their indexes come from the catalogue family.
  // at() throws std::out_of_range if a family has fewer indexes than asked for.
  std::vector<TableToOpen> tables = {
      {"MASTBRJ", "MASTBRJ", {"MASTBRJ1"}},
      {"SETUP", "Setup", {"setup"}},
      {"GOLONG", "GOLONG", {"golong2"}},
      {store::familyFile(Family::Stock, branch), "Stock", {store::familyIndexes(Family::Stock, branch).at(0)}},
      {store::familyFile(Family::Ledger, branch), "Kartu", {store::familyIndexes(Family::Ledger, branch).at(0)}}};
  if (physical) {
    tables.push_back(
        {store::familyFile(Family::Headers, branch), "invo", {store::familyIndexes(Family::Headers, branch).at(2)}});
    tables.push_back({"RELASI", "Relasi", {"RELASI"}});
    tables.push_back({"DFT_SJ1", "draft1", {"DFT_SJ11"}});
    tables.push_back({"DFT_SJ2", "draft2", {"DFT_SJ22"}});
    tables.push_back({"MEMDRV2", "memdrv2", {"MEMDRV22"}});
    tables.push_back({"MEMTMP", "memTMP", {"memTMP2"}});
  }
  return openReportTables(tables);
}

}  // namespace bjadi::reports
