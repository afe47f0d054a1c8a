// The tables of RMS, SFSK and KSFSK for one branch's set (' ' = unsuffixed):
//   "MASTBRJ" items, KODE           "Setup"  the setup rows
//   "GOLONG"  groups, golong2       "Stock"  balances, KODE+GUDANG
//   "Kartu"   ledger, KODE+GUDANG+date
// and for the physical stock besides:
//   "invo"    headers, FORM+INVOICE "Relasi" relations, RELASI
//   "draft1"/"draft2" drafted delivery notes, INVOICE / KODE+GUDANG
//   "memdrv2" driver memorandum lines, INVOICE
//   "memTMP"  delivery-note numbers that count as shipped, INVOICE
#pragma once

namespace bjadi::reports {

// False (all closed, the operator told) when one cannot be opened.
bool openFloorStockTables(char branch, bool physical);

}  // namespace bjadi::reports
