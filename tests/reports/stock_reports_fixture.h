// The stock card fixture with what the stock reports read besides: product
// groups, parent codes, the balances and ledger of branch "P", document
// headers with dates, and a generated ledger for the identities.
#pragma once

#include <map>
#include <random>

#include "card_fixture.h"
#include "reports/report_tables.h"

namespace bjadi::reports::test {

class ReportData : public CardData {
 protected:
  void SetUp() override {
    CardData::SetUp();
    for (const char* t : {"GOLONG", "PATRON2", "STOCKBP"}) store::createCatalogueTable(dir, *store::findTable(t));
    for (char b : kReceivingBranches) store::createCatalogueTable(dir, store::familyTable(store::Family::Ledger, b));
    add("GOLONG", {{"KODE", S("")}, {"NAMA", S("LAIN-LAIN")}, {"URUTAN", S("  1")}});
    add("PATRON2", {{"KODE", S("A001")}, {"PATRON", S("INDUK1")}});
    add("INVOICE", {{"FORM", S("MTSGD")}, {"INVOICE", S("M0002")}, {"TANGGAL", Date{2026, 5, 2}},
                    {"OPERATOR", S("OP1")}});
    add("INVOICE", {{"FORM", S("JUAL+")}, {"INVOICE", S("SJ001")}, {"TANGGAL", Date{2026, 5, 3}},
                    {"DISCOUNT", 10.0}});
    add("INVOICE", {{"FORM", S("JUAL-")}, {"INVOICE", S("RT001")}, {"TANGGAL", Date{2026, 5, 6}}});
    add("INVOICE", {{"FORM", S("JUAL+")}, {"INVOICE", S("SJ002")}, {"TANGGAL", Date{2026, 5, 4}},
                    {"BATAL", true}});
    ledger("KSTOCK", "A002", "G1", {2026, 5, 4}, "JUAL+", "SJ002", 0, 99, {{"BATAL", true}});
  }

  // A generated ledger of branch "P": items, warehouses and days at random,
  // with cancelled rows and an excluded form among them; the balances are
  // what the ledger says. Returns the counted net per (item, warehouse).
  std::map<std::pair<std::string, std::string>, double> generate(int rows, unsigned seed) {
    std::mt19937 rng(seed);
    const char* forms[] = {"MTSAG", "MTSGD", "PROD+", "JUAL+", "JUAL-", "KRCB+", "KNVS1", "PROD-"};
    std::map<std::pair<std::string, std::string>, double> net;
    for (int i = 1; i <= 6; ++i)
      add("MASTBRJ", {{"KODE", "G00" + std::to_string(i)}, {"NAMA", S("BARANG UJI")}, {"DOS", 6.0 * i},
                      {"PAK", 2.0}, {"HARGA4", 100.0 * i}});
    for (int n = 0; n < rows; ++n) {
      const std::string kode = "G00" + std::to_string(1 + rng() % 6);
      const std::string gudang = "W" + std::to_string(1 + rng() % 3);
      const Date day = Date::fromSerial(Date{2026, 3, 1}.serial() + rng() % 70);
      const std::string form = forms[rng() % 8];
      const double qty = 1 + rng() % 40;
      const bool in = rng() % 2 == 0, cancelled = rng() % 10 == 0;
      ledger("STOCKKP", kode, gudang, day, form, "D" + std::to_string(n), in ? qty : 0, in ? 0 : qty,
             {{"BATAL", cancelled}});
      if (!cancelled && form != "PROD-") net[{kode, gudang}] += in ? qty : -qty;
      else net[{kode, gudang}] += 0;
    }
    for (const auto& [key, q] : net)
      add("STOCKBP", {{"KODE", key.first}, {"GUDANG", key.second}, {"JUMLAH", q}});
    return net;
  }
};

}  // namespace bjadi::reports::test
