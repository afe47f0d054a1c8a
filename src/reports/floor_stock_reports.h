// The reports of the warehouse floor, "Laporan" menu, group "Kartu Stock":
//   RMS   "RMS & TOR"          turnover and storage age per item
//   SFSK  "Stock Fisik"        physical stock per item and warehouse
//   KSFSK "Kartu Stock Fisik"  the same as a card of movements
// None asks for a sign-in; each runs its form until Esc and closes every
// table before it returns.
#pragma once

#include <string>

namespace bjadi::reports {

void RMS();
void SFSK();
void KSFSK();

// The branch's document code: the first six characters of the setup row
// "CABANG" + branch ("Setup" open).
std::string branchDocumentCode(char branch);

}  // namespace bjadi::reports
