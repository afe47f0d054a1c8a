/*
 * Opens the table sets of the stock reports and reads values from the setup rows.
 * openStockReportTables builds a list of TableToOpen from the report kind and the branch's file
 * and index names, then hands it to openReportTables. That function opens each table in list order
 * and attaches its indexes. Any failure closes every table again, so a partial set never stays
 * open. setupText, tableSetTitle and valueLayoutFor read the "Setup" area by seeking, and accept a
 * row only when its trimmed SETUP equals the key.
 */
#include "reports/report_tables.h"

#include "lookups/lookups.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {

bool openReportTables(const std::vector<TableToOpen>& tables) {
  try {
    for (const auto& t : tables) {
      if (!store::BUKAFILE(t.table, false, 5, t.alias)) {
        store::db().closeAll();
        return false;
      }
      // The indexes are attached to the area BUKAFILE has just made current.
      dbf::Area& area = store::db().current();
      for (const auto& ix : t.indexes) area.attachIndex(ix);
    }
  } catch (const dbf::Error& e) {
    store::db().closeAll();
    ui::PESAN(e.what());
    return false;
  }
  return true;
}

bool openStockReportTables(StockReportTables which, char branch) {
  using store::Family;
  using W = StockReportTables;
  const auto ledgerIx = store::familyIndexes(Family::Ledger, branch);  // 1..6
  const auto headerIx = store::familyIndexes(Family::Headers, branch);
  std::vector<TableToOpen> tables = {{"MASTBRJ", "MASTBRJ", {"MASTBRJ1", "MASTBRJ2"}}, {"SETUP", "Setup", {"setup"}}};
  // The journal opens no balances table.
  if (which != W::Journal)
    tables.push_back({store::familyFile(Family::Stock, branch), "Stock",
                      {store::familyIndexes(Family::Stock, branch).at(0)}});
  // Picks the ledger index by position in the family's list: the sixth (5) for stock on hand, the
  // second (1) for the journal, and the first for the other reports.
  const size_t ledgerOrder = which == W::OnHand ? 5 : which == W::Journal ? 1 : 0;
  tables.push_back({store::familyFile(Family::Ledger, branch), "Kartu", {ledgerIx.at(ledgerOrder)}});
  switch (which) {
    case W::OnHand:
      tables.push_back({"GOLONG", "GOLONG", {"golong2", "golong"}});
      tables.push_back({"PATRON2", "PATRON2", {"patron22"}});
      break;
    case W::PerDate:
      tables.push_back({"DFT_SJ1", "draft1", {"DFT_SJ11"}});
      tables.push_back({"DFT_SJ2", "draft2", {"DFT_SJ22"}});
      tables.push_back({"RELASI", "Relasi", {"RELASI"}});
      // Only the head office 'P' opens the receiving branches' ledgers. They open as "Kartu1"
      // onward in kReceivingBranches order, each with its second index.
      if (branch == 'P')
        for (size_t i = 0; i < kReceivingBranches.size(); ++i) {
          const char b = kReceivingBranches[i];
          tables.push_back({store::familyFile(Family::Ledger, b), "Kartu" + std::to_string(i + 1),
                            {store::familyIndexes(Family::Ledger, b).at(1)}});
        }
      break;
    case W::Journal:
      tables.push_back({store::familyFile(Family::Headers, branch), "Invoice", {headerIx.at(3)}});
      break;
    // The combined stock per date and the recapitulation open only the common tables.
    default:
      break;
  }
  return openReportTables(tables);
}

std::string setupText(std::string_view key, std::string_view otherwise) {
  dbf::Area* setup = store::db().find("Setup");
  // A seek can land on a different row, so the trimmed SETUP must equal the trimmed key. If the
  // row is missing, or "Setup" is not open, `otherwise` is returned.
  if (!setup || !setup->seek(key) || base::trim(setup->str("SETUP")) != base::trim(key)) return std::string(otherwise);
  return base::trim(setup->str("KET"));
}

std::string tableSetTitle(char branch) {
  const std::string letter(1, branch);
  const std::string own = setupText("KDCB-" + letter);
  // A setup row with an empty KET also falls back to the branch name.
  return own.empty() ? base::trim(lookups::CABANG(letter)) : own;
}

bool valueLayoutFor(std::string_view dept, std::string_view missingDivision) {
  dbf::Area* setup = store::db().find("Setup");
  const bool present = setup && setup->seek("DVSGUDANG") && base::trim(setup->str("SETUP")) == "DVSGUDANG";
  const std::string division = present ? base::trim(setup->str("KET")) : std::string(missingDivision);
  // For example, division "GD" makes department "GD01" false and "PJ01" true. An empty division
  // compares zero characters, so every department gives false.
  return base::trim(dept).compare(0, division.size(), division) != 0;
}

}  // namespace bjadi::reports
