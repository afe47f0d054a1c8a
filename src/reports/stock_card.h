// The stock card reports of the "Laporan" menu, group "Kartu Stock":
//   KS   "Per Gudang"  per item and warehouse; report file or workbook
//   KG   "Global"      per item over all warehouses; report file or workbook
//   KGB  "Gabungan"    over up to ten warehouses of branch "P"; report file
//   HIST "History"     input history of the ledger rows; report file
// Each runs its form until Esc and closes every table before it returns.
#pragma once

namespace bjadi::reports {

void KS();
void KG();
void KGB();
void HIST();

}  // namespace bjadi::reports
