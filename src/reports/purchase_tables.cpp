/*
 * Opens the tables of the purchase reports and of the claim notes under fixed aliases, one index
 * each, with the ledger, header and stock files chosen by family and branch.
 */
#include "reports/purchase_tables.h"

#include "reports/report_tables.h"
#include "store/catalogue.h"

namespace bjadi::reports {

bool openPurchaseTables() {
  using store::Family;
  // The purchase tables always use branch "P": its ledger under its second index and its headers
  // under their third.
  return openReportTables({{"MASTBRJ", "MASTBRJ", {"MASTBRJ1"}},
                           {"SETUP", "Setup", {"setup"}},
                           {"GOLONG", "GOLONG", {"golong2"}},
                           {"SUPLIER", "SUPLIER", {"Suplier1"}},
                           {store::familyFile(Family::Ledger, 'P'), "Kartu",
                            {store::familyIndexes(Family::Ledger, 'P').at(1)}},
                           {store::familyFile(Family::Headers, 'P'), "Invoice",
                            {store::familyIndexes(Family::Headers, 'P').at(2)}}});
}

bool openClaimTables(char branch) {
  using store::Family;
  // The claim tables follow the given branch: stock with its first index, ledger with its second,
  // headers with their fourth; at throws when a family lists fewer indexes.
  return openReportTables(
      {{store::familyFile(Family::Stock, branch), "Stock", {store::familyIndexes(Family::Stock, branch).at(0)}},
       {store::familyFile(Family::Ledger, branch), "Kartu", {store::familyIndexes(Family::Ledger, branch).at(1)}},
       {store::familyFile(Family::Headers, branch), "Invoice", {store::familyIndexes(Family::Headers, branch).at(3)}},
       {"RELASI", "Relasi", {"RELASI"}},
       {"MASTBRJ", "MASTBRJ", {"MASTBRJ1"}},
       {"SETUP", "Setup", {"setup"}}});
}

}  // namespace bjadi::reports
