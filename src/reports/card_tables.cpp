/*
 * Opens the stock-card tables of one branch from a fixed list, each under its alias and with its
 * indexes attached. The list depends on the card kind. The first open that fails, or any table
 * error, closes every open area and returns false.
 */
#include "reports/card_tables.h"

#include <string>
#include <vector>

#include "store/access.h"
#include "store/catalogue.h"
#include "ui/message.h"

namespace bjadi::reports {
namespace {

struct Open {
  std::string table, alias;
  std::vector<std::string> indexes;
};

bool openOne(const Open& o) {
  if (!store::BUKAFILE(o.table, false, 5, o.alias)) return false;
  // The indexes go to the current area, so this relies on the table just opened being current.
  dbf::Area& area = store::db().current();
  for (const auto& ix : o.indexes) area.attachIndex(ix);
  return true;
}

}  // namespace

bool openCardTables(CardTables which, char branch) {
  using store::Family;
  const auto stockIx = store::familyIndexes(Family::Stock, branch);
  const auto ledgerIx = store::familyIndexes(Family::Ledger, branch);  // 1..6
  const auto headerIx = store::familyIndexes(Family::Headers, branch);
  std::vector<Open> tables = {
      {store::familyFile(Family::Stock, branch), "Stock", {stockIx.at(0)}},
      {store::familyFile(Family::Ledger, branch), "Kartu",
       {ledgerIx.at(which == CardTables::Global ? 5 : 0)}},
      {"MASTBRJ", "MASTBRJ", {"MASTBRJ1", "MASTBRJ2"}},
      {"DFT_SJ1", "draft1", {"DFT_SJ11"}},
      {"DFT_SJ2", "draft2", {"DFT_SJ22"}},
      {"RELASI", "Relasi", {"RELASI"}},
      {"SETUP", "Setup", {"setup"}},
  };
  if (which == CardTables::PerWarehouse) {
    tables.push_back({"IMGNR_1", "imgnr_1", {"IMGNR_11"}});
    tables.push_back({"IMGNR_2", "imgnr_2", {"IMGNR_22"}});
  } else {
    // The global card and the history read document headers through the third header index.
    tables.push_back({store::familyFile(Family::Headers, branch), "invo", {headerIx.at(2)}});
  }
  if (which == CardTables::History) tables.push_back({"REALHIS", "RealHis", {"RealHis"}});
  try {
    for (const auto& t : tables) {
      if (!openOne(t)) {
        // Closing everything here means a partly opened set is never left behind.
        store::db().closeAll();
        return false;
      }
    }
  } catch (const dbf::Error& e) {
    store::db().closeAll();
    ui::PESAN(e.what());
    return false;
  }
  return true;
}

}  // namespace bjadi::reports
