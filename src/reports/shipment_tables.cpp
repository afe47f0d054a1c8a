/*
 * Opens the tables the shipment recapitulations read through openReportTables, taking the ledger
 * and header file names and their index names from the catalogue for the central set 'P'.
 */
#include "reports/shipment_tables.h"

#include "reports/report_tables.h"
#include "store/catalogue.h"

namespace bjadi::reports {

bool openShipmentTables() {
  using store::Family;
  const auto ledger = store::familyIndexes(Family::Ledger, 'P');
  return openReportTables({{"MASTBRJ", "MASTBRJ", {"MASTBRJ1"}},
                           {"SETUP", "Setup", {"setup"}},
                           {"GOLONG", "GOLONG", {"golong2"}},
                           {"ORDERC", "ORDERC", {"Orderc3"}},
                           {store::familyFile(Family::Ledger, 'P'), "Kartu", {ledger.at(5), ledger.at(1)}},
                           {store::familyFile(Family::Headers, 'P'), "Invoice",
                            {store::familyIndexes(Family::Headers, 'P').at(3)}}});
}

}  // namespace bjadi::reports
