// The purchase reports and the claim delivery notes, each in a group of its
// own in the "Laporan" menu:
//   LPBL   "Rekap Pembelian"   purchases per group and item (code L, level 4)
//   DPBL   "Detail Pembelian"  every receipt and return line
//   KLAIM3 "Sj Klaim"          the period's delivery notes again, one a page
//                              (code I, level 3)
// Each runs its form until Esc and closes every table before it returns.
#pragma once

namespace bjadi::reports {

void LPBL();
void DPBL();
void KLAIM3();

}  // namespace bjadi::reports
