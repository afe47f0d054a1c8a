// The head office's shipment reports towards the branches, menu "Laporan":
//   JKRCB "jurnal"                  shipment journal, sent against received
//   RKRCB "Rekap"                   the same comparison summed per item
//   RTCB  "dari cabang"             return journal, returned against realised
//   KRMCB "Rekap Kirim ke Cabang"   workbook: shipped per item and destination
//   RRCB  "Rekap Retur Dari Cabang" workbook: returned per item and source
//   MTNEW "New Mutasi Barang"       workbook: shipments under way or arrived
// Each runs its form until Esc and closes every table before it returns.
#pragma once

namespace bjadi::reports {

void JKRCB();
void RKRCB();
void RTCB();
void KRMCB();
void RRCB();
void MTNEW();

}  // namespace bjadi::reports
