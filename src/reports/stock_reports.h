// The stock reports of the "Laporan" menu, group "Stock":
//   STA   "Stock Akhir"                    stock on hand per item
//   STPG  "Stock Akhir per Gudang"         stock on hand per item and warehouse
//   STP   "Stock per Tanggal" (1), "... per Gudang" (2): stock at a date
//   STPGB "Stock per Tanggal Gabungan"     up to ten warehouses of branch "P"
//   MT    "Rekap Mutasi"                   mutation recapitulation
//   JP    "Jurnal"                         movement and sales journals
// Each runs its form until Esc and closes every table before it returns.
#pragma once

namespace bjadi::reports {

void STA();
void STPG();
void STP(int mode);
void STPGB();
void MT();
void JP();

}  // namespace bjadi::reports
