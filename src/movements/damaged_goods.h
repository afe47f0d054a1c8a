// Damaged goods handed back to production, and returns to production: the
// entries of the "NPBJR" menu and "Retur Produksi".
//
//   NPBJR   "Nota penyerahan barang rusak"  damaged-goods note (branch P tables)
//   CNPBJR  "Cetak Form"                    its form
//   BRNPB   "NPBJR belum real"              notes not yet realised
//   RNPBJR  "Realisasi NPBJR"               production confirms a note
//   RHP     "Retur Produksi"                return to production
#pragma once

namespace bjadi::movements {

void NPBJR();
void CNPBJR();
void BRNPB();
void RNPBJR();
void RHP();

}  // namespace bjadi::movements
