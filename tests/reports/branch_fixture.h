// The head office's shipments to the branches and the branches' returns:
// the stock card fixture with the head office's balances, ledger and
// headers, every branch family's headers and ledger, purchase receipts of
// the Batam site, product groups and memoranda. Period May 2026.
//
//   B001 (DOS 10, HARGA4 1000, group G1)  W1: 100 before May, then
//     05-02 PROD+ LHP1 +50      05-03 KRCB+ K001 RPSB01 -20 (booked by S)
//     05-04 KRCB+ K002 RPSB01 -10 (nowhere)   05-05 KRCB+ K003 XYZ -30 (J)
//     05-06 KRCB+ K004 RPJK1 -40 (Batam receipt)
//     05-07 JUAL+ SJ01 NRPBATAM -10 (Batam receipt of 8 at 900)
//     05-08 JUAL- R1 +5         05-09 MTSAG M1 -20    05-10 KRCB+ K006 RPBD -10 (KRCBX at P)
//     cancelled, excluded and after-period rows that count nowhere
//   B001 W2: 30 before May, nothing in May      B001 W3: -5 before, MTSGD +5 in May
//   B002 (DOS 0, HARGA4 500, group ZZ not in GOLONG)  W1: 05-03 KRCB+ K001 -6
//   Warehouse WX (no balance row): the centre's KRCBX of K006 and its
//   realised returns.
// Branch returns: J's RJ01 (05-04, B001 12, B002 4; the centre realised 10
// of B001 on 05-06), J's RJ02 (April), S's 2S01 (05-08, B001 7, unrealised);
// the centre's own return 2J01 (B001 5) and imaginary return IM01 (B002 3).
#pragma once

#include "card_fixture.h"
#include "reports/branch_documents.h"

namespace bjadi::reports::test {

inline constexpr std::string_view kEveryBranch = "JSBDULIHMKAOCNE";

class BranchData : public CardData {
 protected:
  void SetUp() override {
    CardData::SetUp();
    for (const char* t : {"GOLONG", "STOCKBP", "BPBELI1", "BPBELI2", "MEMGDG1", "MEMGDG2", "MEMDRV1", "MEMDRV2"})
      store::createCatalogueTable(dir, *store::findTable(t));
    for (char b : kEveryBranch)
      for (auto f : {store::Family::Headers, store::Family::Ledger})
        store::createCatalogueTable(dir, store::familyTable(f, b));
    shipments();
  }

  void shipment(const std::string& table, const std::string& kode, const std::string& gudang, Date day,
                const std::string& form, const std::string& number, double masuk, double keluar,
                const std::string& relasi, Row extra = {}) {
    extra.push_back({"RELASI", relasi});
    ledger(table, kode, gudang, day, form, number, masuk, keluar, extra);
  }
  void header(const std::string& table, const std::string& form, const std::string& number, Date day,
              const std::string& relasi, Row extra = {}) {
    Row row = {{"FORM", form}, {"INVOICE", number}, {"TANGGAL", day}, {"RELASI", relasi}};
    row.insert(row.end(), extra.begin(), extra.end());
    add(table, row);
  }

  void shipments() {
    add("MASTBRJ", {{"KODE", S("B001")}, {"NAMA", S("BARANG SATU")}, {"DOS", 10.0}, {"HARGA4", 1000.0},
                    {"GOLONGAN", S("G1")}});
    add("MASTBRJ", {{"KODE", S("B002")}, {"NAMA", S("BARANG DUA")}, {"DOS", 0.0}, {"HARGA4", 500.0},
                    {"GOLONGAN", S("ZZ")}});
    add("GOLONG", {{"KODE", S("G1")}, {"NAMA", S("SATU")}, {"URUTAN", S("  2")}});
    for (const char* w : {"W1", "W2", "W3"}) add("STOCKBP", {{"KODE", S("B001")}, {"GUDANG", S(w)}});
    add("STOCKBP", {{"KODE", S("B002")}, {"GUDANG", S("W1")}});
    const std::string k = "STOCKKP";
    shipment(k, "B001", "W1", {2026, 4, 20}, "SALDO", "AWAL", 100, 0, "");
    shipment(k, "B001", "W1", {2026, 5, 2}, "PROD+", "LHP1", 50, 0, "");
    shipment(k, "B001", "W1", {2026, 5, 3}, "KRCB+", "K001", 0, 20, "RPSB01");
    shipment(k, "B001", "W1", {2026, 5, 4}, "KRCB+", "K002", 0, 10, "RPSB01");
    shipment(k, "B001", "W1", {2026, 5, 5}, "KRCB+", "K003", 0, 30, "XYZ");
    shipment(k, "B001", "W1", {2026, 5, 6}, "KRCB+", "K004", 0, 40, "RPJK1");
    shipment(k, "B001", "W1", {2026, 5, 7}, "JUAL+", "SJ01", 0, 10, "NRPBATAM");
    shipment(k, "B001", "W1", {2026, 5, 8}, "JUAL-", "R1", 5, 0, "R01");
    shipment(k, "B001", "W1", {2026, 5, 9}, "MTSAG", "M1", 0, 20, "");
    shipment(k, "B001", "W1", {2026, 5, 10}, "KRCB+", "K006", 0, 10, "RPBD");
    shipment(k, "B001", "W1", {2026, 5, 11}, "KRCB+", "K005", 0, 7, "RPSB01", {{"BATAL", true}});
    shipment(k, "B001", "W1", {2026, 5, 11}, "PROD-", "X9", 99, 0, "");
    shipment(k, "B001", "W1", {2026, 6, 1}, "KRCB+", "K007", 0, 3, "RPSB01");
    shipment(k, "B001", "W2", {2026, 4, 1}, "SALDO", "AWAL", 30, 0, "");
    shipment(k, "B001", "W3", {2026, 4, 1}, "MTSAG", "M0", 0, 5, "");
    shipment(k, "B001", "W3", {2026, 5, 2}, "MTSGD", "M2", 5, 0, "");
    shipment(k, "B002", "W1", {2026, 5, 3}, "KRCB+", "K001", 0, 6, "RPSB01");
    const std::string p = "STOCKIP";
    header(p, "KRCB+", "K001", {2026, 5, 3}, "RPSB01");
    header(p, "KRCB+", "K002", {2026, 5, 4}, "RPSB01");
    header(p, "KRCB+", "K003", {2026, 5, 5}, "XYZ");
    header(p, "KRCB+", "K004", {2026, 5, 6}, "RPJK1");
    header(p, "JUAL+", "SJ01", {2026, 5, 7}, "NRPBATAM");
    header(p, "KRCB+", "K006", {2026, 5, 10}, "RPBD");
    header(p, "KRCB+", "K005", {2026, 5, 11}, "RPSB01", {{"BATAL", true}});
    header(p, "KRCBX", "K006", {2026, 5, 12}, "RPBD");
    // The branches' side: S booked K001 in two deliveries, J booked K003.
    header("STOCKIS", "KRCB+", "K001", {2026, 5, 5}, "PUSAT");
    shipment("STOCKKS", "B001", "S1", {2026, 5, 5}, "KRCB+", "K001", 15, 0, "PUSAT");
    shipment("STOCKKS", "B001", "S1", {2026, 5, 7}, "KRCB+", "K001", 5, 0, "PUSAT");
    shipment("STOCKKS", "B002", "S1", {2026, 5, 5}, "KRCB+", "K001", 6, 0, "PUSAT");
    header("STOCKIJ", "KRCB+", "K003", {2026, 5, 6}, "PUSAT");
    shipment("STOCKKJ", "B001", "J1", {2026, 5, 6}, "KRCB+", "K003", 30, 0, "PUSAT");
    add("BPBELI1", {{"NO_BPB", S("BPB1")}, {"NOMOR", S("K004")}, {"TANGGAL", Date{2026, 5, 9}}});
    add("BPBELI2", {{"NO_BPB", S("BPB1")}, {"KODE", S("B001")}, {"QUANTITY", 40.0}, {"HARGA", 900.0}});
    add("BPBELI1", {{"NO_BPB", S("BPB2")}, {"NOMOR", S("SJ01")}, {"TANGGAL", Date{2026, 5, 10}}});
    add("BPBELI2", {{"NO_BPB", S("BPB2")}, {"KODE", S("B001")}, {"QUANTITY", 8.0}, {"HARGA", 900.0}});
    shipment(k, "B001", "WX", {2026, 5, 12}, "KRCBX", "K006", 10, 0, "RPBD");
    add("MEMGDG1", {{"KDCB", S("P")}, {"NOMOR", S("MG01")}, {"TANGGAL", Date{2026, 5, 4}}});
    add("MEMGDG2", {{"KDCB", S("P")}, {"NOMOR", S("MG01")}, {"INVOICE", S("K001")}});
    add("MEMDRV1", {{"KDCB", S("P")}, {"NOMOR", S("MD01")}, {"TANGGAL", Date{2026, 5, 5}}});
    add("MEMDRV2", {{"KDCB", S("P")}, {"NOMOR", S("MD01")}, {"INVOICE", S("K001")}});
    returns();
  }

  void returns() {
    const Row jakarta = {{"KTR1", S("Dari Jakarta/Pluit")}, {"KTR2", S("GD J")}};
    header("STOCKIJ", "KRCB-", "RJ01", {2026, 5, 4}, "PUSAT", jakarta);
    shipment("STOCKKJ", "B001", "J1", {2026, 5, 4}, "KRCB-", "RJ01", 0, 12, "PUSAT");
    shipment("STOCKKJ", "B002", "J1", {2026, 5, 4}, "KRCB-", "RJ01", 0, 4, "PUSAT");
    header("STOCKIJ", "KRCB-", "RJ02", {2026, 4, 20}, "PUSAT", jakarta);
    header("STOCKIS", "KRCB-", "2S01", {2026, 5, 8}, "PUSAT", {{"KTR1", S("Dari Surabaya")}});
    shipment("STOCKKS", "B001", "S1", {2026, 5, 8}, "KRCB-", "2S01", 0, 7, "PUSAT");
    Row centre = jakarta;
    centre.push_back({"NOMOR", S("Retur Cabang")});
    header("STOCKIP", "KRCB-", "RJ01", {2026, 5, 6}, "RPJKA", centre);
    shipment("STOCKKP", "B001", "WX", {2026, 5, 6}, "KRCB-", "RJ01", 10, 0, "RPJKA");
    header("STOCKIP", "KRCB-", "2J01", {2026, 5, 9}, "RPJKA", centre);
    shipment("STOCKKP", "B001", "WX", {2026, 5, 9}, "KRCB-", "2J01", 5, 0, "RPJKA");
    header("STOCKIP", "KRCBZ", "IM01", {2026, 5, 9}, "", {{"KTR1", S("IMAJINER")}, {"NOMOR", S("Retur Imajiner")}});
    shipment("STOCKKP", "B002", "WX", {2026, 5, 9}, "KRCBZ", "IM01", 3, 0, "");
  }

  void removeFamily(char letter) {
    for (auto f : {store::Family::Headers, store::Family::Ledger})
      std::filesystem::remove(store::fileInDir(dir, store::familyFile(f, letter), ".dbf"));
  }
};

}  // namespace bjadi::reports::test
