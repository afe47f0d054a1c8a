// The tables of the shipment recapitulations, all of the central warehouse's
// set (branch "P"), under these aliases:
//   "MASTBRJ" items, KODE        "Setup"  the setup rows
//   "GOLONG"  groups, golong2    "ORDERC" branch orders, KODE+NOMOR
//   "Kartu"   ledger: order 1 KODE+date, order 2 FORM+INVOICE
//   "Invoice" document headers, date
#pragma once

namespace bjadi::reports {

inline constexpr int kShipmentLedgerByItem = 1;
inline constexpr int kShipmentLedgerByDocument = 2;

// False (all closed, the operator told) when one cannot be opened.
bool openShipmentTables();

}  // namespace bjadi::reports
