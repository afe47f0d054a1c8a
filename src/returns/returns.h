// Returns and cancellations: the entries of the "RETUR" and "PEMBATALAN"
// menus.
//
//   BATAL    "Batalkan SJ"                  cancels a printed delivery note
//   SJBATAL  "Daftar SJ Batal"              delivery notes cancelled in a period
//   DSJBCT   "Daftar Sj Blm Cetak"          delivery notes not yet printed
//   RBRL     "Retur Belum Realisasi"        return drafts not yet realised
//   RRT1     "Realisasi Retur berUrutan"    every approved sales return
//   RRT11    "Realisasi per Nomor"          one approved sales return
//   RRDCB    "Realisasi Retur dari Cabang"  a branch's return into the P set
//   RRDDL    "Realisasi Retur Imajiner"     a return of imaginary stock
//   MUNTAH   "Barang tidak termuat"         goods a carrier did not load
//   CMUNTAH  "Cetak tidak termuat"          its hand-over form
//   RBRLDDL  "Retur IMG belum Real"         imaginary returns not realised
//   IMGBLR   "Kirim IMG belum Real"         imaginary shipments not realised
//
// Each takes no arguments, opens and closes its own tables and returns to
// the menu.
#pragma once

namespace bjadi::returns {

void BATAL();
void SJBATAL();
void DSJBCT();
void RBRL();
void RRT1();
void RRT11();
void RRDCB();
void RRDDL();
void MUNTAH();
void CMUNTAH();
void RBRLDDL();
void IMGBLR();

}  // namespace bjadi::returns
