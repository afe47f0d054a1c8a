// Transfers between warehouses: the entries of the "MUTASI" menu.
//
//   KV3     "Mutasi Intern Gudang"    internal transfer, both sides at once
//   CMUT    "Cetak Mutasi Intern"     its form
//   MTSAG1  "Mutasi Keluar Gudang"    outgoing side of a two-step transfer
//   MTSAG2  "Cetak Mutasi Keluar"     its form
//   MTSAG3  "Realisasi Mutasi Masuk"  incoming side (realisation)
//   MTSAG4  "Mutasi belum real"       transfers still in transit
//   MTSAG5  "Mutasi & Realisasi"      transfers beside their realisation
//
// Each takes no arguments, opens and closes its own tables and returns to
// the menu.
#pragma once

namespace bjadi::movements {

void KV3();
void CMUT();
void MTSAG1();
void MTSAG2();
void MTSAG3();
void MTSAG4();
void MTSAG5();

}  // namespace bjadi::movements
