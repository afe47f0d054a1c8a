// The consistency check over a data directory with an opening balance,
// excluded, cancelled and deleted rows, a branch set, a pending draft, and
// one of each kind of difference.
#include <gtest/gtest.h>

#include <algorithm>

#include "stock_fixture.h"
#include "store/stock/consistency_check.h"
#include "store/stock/stock_kinds.h"

namespace bjadi::test {
namespace {

store::FieldList row(const char* form, const char* kode, const char* gudang, double masuk, double keluar,
                     bool batal = false) {
  return {{"FORM", std::string(form)}, {"INVOICE", std::string("N1")}, {"KODE", std::string(kode)},
          {"GUDANG", std::string(gudang)}, {"TANGGAL", Date{2026, 1, 2}}, {"MASUK", masuk},
          {"KELUAR", keluar}, {"BATAL", batal}};
}

bool mentions(const std::vector<std::string>& lines, const std::string& a, const std::string& b) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
    return l.find(a) != std::string::npos && l.find(b) != std::string::npos;
  });
}

TEST(StockConsistencyTest, ReportsEachDifferenceOnce) {
  StockData data;
  const auto& ledgerDir = data.period();
  data.addSetupRow("JUALP");
  data.append(ledgerDir, "KSTOCK", row(store::OPENING_FORM.data(), "A100", "G01", 20, 0));
  data.append(ledgerDir, "KSTOCK", row("MTSAG", "A100", "G01", 0, 5));
  data.append(ledgerDir, "KSTOCK", row("JUALP", "A100", "G01", 0, 7));        // kind that does not count
  data.append(ledgerDir, "KSTOCK", row("JUAL+", "A100", "G01", 0, 3, true));  // cancelled
  data.append(ledgerDir, "KSTOCK", row("MTSAG", "A100", "G01", 0, 4), true);  // deleted
  data.addBalance("G01", "A100", 15);

  data.append(ledgerDir, "KSTOCK", row("PROD+", "B200", "G01", 5, 0));
  data.addBalance("G01", "B200", 6);  // one piece too many
  data.append(ledgerDir, "KSTOCK", row("PROD+", "C300", "G01", 2, 0));  // no balance record
  data.append(ledgerDir, "KSTOCK", row("PROD+", "D400", "G02", 1, 0));
  data.addBalance("G02", "D400", 1);
  data.addBalance("G02", "D400", 0);  // a second record of the same pair

  // A delivery-note draft not yet printed holds 4 pieces back.
  data.createRootTable("DFT_SJ1");
  data.createRootTable("DFT_SJ2");
  data.append(data.root(), "DFT_SJ1", {{"INVOICE", std::string("SJ1")}, {"CETAK", false}, {"BATAL", false}});
  data.append(data.root(), "DFT_SJ2", {{"INVOICE", std::string("SJ1")}, {"KODE", std::string("E500")},
                                       {"GUDANG", std::string("G01")}, {"KELUAR", 4.0}});
  data.append(ledgerDir, "KSTOCK", row("PROD+", "E500", "G01", 10, 0));
  data.addBalance("G01", "E500", 6);

  // Branch J's set in the same period: its balances count in the item totals.
  data.createPeriodTable("STOCKBJ");
  data.createPeriodTable("STOCKKJ");
  data.append(ledgerDir, "STOCKKJ", row("MTSGD", "A100", "G05", 10, 0));
  data.append(ledgerDir, "STOCKBJ", {{"KODE", std::string("A100")}, {"GUDANG", std::string("G05")}, {"JUMLAH", 10.0}});

  // A balance that agrees with its ledger, of an item the master does not hold.
  data.append(ledgerDir, "KSTOCK", row("PROD+", "F600", "G01", 3, 0));
  data.addBalance("G01", "F600", 3);

  data.addItem("A100", 25);
  data.addItem("B200", 99);
  data.addItem("D400", 1);
  data.addItem("E500", 6);

  const std::vector<std::string> lines = store::checkStockConsistency(data.root());
  EXPECT_EQ(lines.size(), 5u) << ::testing::PrintToString(lines);
  EXPECT_TRUE(mentions(lines, "KODE B200 GUDANG G01", "JUMLAH 6, menurut mutasi 5"));
  EXPECT_TRUE(mentions(lines, "KODE C300 GUDANG G01", "tidak ada rekaman saldo, menurut mutasi 2"));
  EXPECT_TRUE(mentions(lines, "KODE D400 GUDANG G02", "2 rekaman saldo"));
  EXPECT_TRUE(mentions(lines, "MASTBRJ", "KODE B200: JUMLAH 99, menurut saldo 6"));
  EXPECT_TRUE(mentions(lines, "KODE F600 GUDANG G01", "barang tidak ada di MASTBRJ"));
}

}  // namespace
}  // namespace bjadi::test
