// The turnover recapitulation, the physical stock and its card over a small
// ledger of branch "P" with hand-checked figures: delivery notes handed to a
// driver, listed as shipped, returned administratively, to a distributor and
// still here; a branch shipment not handed over; unprinted drafts before and
// in the period; a cancelled row and an excluded form. Then the command line.
#include "reports/floor_stock_output.h"
#include "reports/floor_stock_reports.h"
#include "reports/floor_stock_tables.h"
#include "report_text.h"
#include "store/run_command.h"
#include "stock_reports_fixture.h"

namespace bjadi::reports::test {
namespace {

using bjadi::testing::quoted;
namespace fs = std::filesystem;

class FloorStock : public ReportData {
 protected:
  void SetUp() override {
    ReportData::SetUp();
    for (const char* t : {"MEMDRV2", "MEMTMP"}) store::createCatalogueTable(dir, *store::findTable(t));
    add("GOLONG", {{"KODE", S("G1")}, {"NAMA", S("SABUN")}, {"URUTAN", S("  2")}});
    add("SETUP", {{"SETUP", S("CABANGP")}, {"KET", S("PST01 kantor pusat")}});
    add("MASTBRJ", {{"KODE", S("C001")}, {"NAMA", S("SABUN BATANG")}, {"DOS", 10.0}, {"HARGA4", 1000.0},
                    {"GOLONGAN", S("G1")}});
    add("MASTBRJ", {{"KODE", S("C002")}, {"NAMA", S("SABUN CAIR")}, {"DOS", 4.0}, {"GOLONGAN", S("ZZ")}});
    add("MASTBRJ", {{"KODE", S("C003")}, {"NAMA", S("SABUN KERTAS")}, {"DOS", 5.0}, {"GOLONGAN", S("G1")}});
    struct Move {
      const char* kode;
      Date tanggal;
      const char* form;
      const char* invoice;
      double masuk, keluar;
      const char* relasi;
      bool batal;
    };
    const Move moves[] = {
        {"C001", {2026, 4, 1}, "SALDO", "AWAL", 500, 0, "", false},
        {"C001", {2026, 4, 15}, "JUAL+", "SJA", 0, 20, "R01", false},
        {"C001", {2026, 5, 2}, "PROD+", "LHP1", 100, 0, "", false},
        {"C001", {2026, 5, 3}, "JUAL+", "SJB", 0, 30, "R01", false},      // still here
        {"C001", {2026, 5, 4}, "JUAL+", "SJC", 0, 12, "R01", false},      // handed to a driver
        {"C001", {2026, 5, 5}, "JUAL+", "SJD", 0, 8, "R01", false},       // listed as shipped
        {"C001", {2026, 5, 6}, "JUAL+", "SJE", 0, 5, "R01", false},       // returned administratively
        {"C001", {2026, 5, 7}, "KRCB+", "KB1", 0, 40, "RPJK01", false},   // still here
        {"C001", {2026, 5, 8}, "JUAL+", "SJF", 0, 6, "RPDIST01", false},  // a distributor's: never
        {"C001", {2026, 5, 9}, "KRCB+", "KB2", 0, 9, "RPJK01", true},
        {"C001", {2026, 5, 10}, "PROD-", "X1", 7, 0, "", false},  // an excluded form
        {"C001", {2026, 6, 1}, "JUAL+", "SJG", 0, 50, "R01", false},
        {"C002", {2026, 5, 2}, "PROD+", "LHP2", 10, 0, "", false},
        {"C003", {2026, 4, 1}, "SALDO", "AWAL", 5, 0, "", false},
        {"C003", {2026, 5, 12}, "JUAL+", "SJH", 0, 5, "R01", false},
    };
    for (const Move& m : moves) {
      ledger("STOCKKP", m.kode, "W1", m.tanggal, m.form, m.invoice, m.masuk, m.keluar,
             {{"RELASI", S(m.relasi)}, {"BATAL", m.batal}});
      add("STOCKIP", {{"FORM", S(m.form)}, {"INVOICE", S(m.invoice)}, {"TANGGAL", m.tanggal},
                      {"NOMOR_ID", S(std::string(m.invoice) == "SJE" ? "RET-1" : "")}});
    }
    add("MEMDRV2", {{"NOMOR", S("MD1")}, {"INVOICE", S("SJC")}});
    add("MEMTMP", {{"INVOICE", S("SJD")}});
    for (const char* k : {"C001", "C002", "C003"}) add("STOCKBP", {{"KODE", S(k)}, {"GUDANG", S("W1")}});
    add("STOCKBP", {{"KODE", S("C001")}, {"GUDANG", S("W2")}});  // drafts only: not reported
    draft("SJ950", {2026, 4, 28}, false, "C001", "W1", 3);
    draft("SJ951", {2026, 5, 20}, false, "C001", "W1", 11);
    draft("SJ952", {2026, 5, 21}, true, "C001", "W1", 99);
    draft("SJ953", {2026, 5, 21}, false, "C001", "W2", 2);
  }
  void draft(const char* number, Date tanggal, bool printed, const char* kode, const char* gudang, double q) {
    add("DFT_SJ1", {{"INVOICE", S(number)}, {"TANGGAL", tanggal}, {"RELASI", S("R01")}, {"CETAK", printed}});
    add("DFT_SJ2", {{"INVOICE", S(number)}, {"KODE", S(kode)}, {"GUDANG", S(gudang)}, {"KELUAR", q}});
  }
  PhysicalRequest physical(char branch = 'P') {
    PhysicalRequest r;
    r.branch = branch;
    r.kode = "C";
    r.from = {2026, 5, 1};
    r.to = {2026, 5, 31};
    return r;
  }
};

TEST_F(FloorStock, PhysicalStockIsTheComputerStockWithWhatHasNotLeft) {
  using Q = std::array<double, kPhysColumns>;
  struct Case {
    char branch;
    Q c001;  // opening, debit, credit, closing, not shipped, physical
  };
  // A branch shipment not handed to a driver is still here only for branch "P".
  const Case cases[] = {{'P', {477, 100, 112, 465, 70, 535}}, {'J', {477, 100, 112, 465, 30, 495}}};
  ASSERT_TRUE(openFloorStockTables('P', true));
  for (const Case& c : cases) {
    const PhysicalResult result = physicalStock(physical(c.branch));
    ASSERT_EQ(result.records.size(), 3u) << c.branch;  // C001 W2 has drafts but no ledger row
    EXPECT_EQ(result.records[0].q, c.c001) << c.branch;
    EXPECT_EQ(result.records[1].q, (Q{0, 10, 0, 10, 0, 10}));
    EXPECT_EQ(result.records[1].item.golongan, "LAIN-LAIN ");  // a group GOLONG lacks is listed last
    EXPECT_EQ(result.records[2].q, (Q{5, 0, 5, 0, 5, 5}));
  }
  const PhysicalResult result = physicalStock(physical());
  MemorySink sink;
  physicalReport(physical(), result, sink);
  const auto all = pageLines(sink);
  // The grand total is the sum of the rows, in pieces and in cartons.
  EXPECT_EQ(wordsFrom(all.back(), 41), (std::vector<std::string>{"482", "110", "117", "475", "75", "550", "49", "13",
                                                             "12", "49", "8", "57"}));
  EXPECT_EQ(wordsFrom(lineStarting(all, "   1 C001"), 41)[5], "535");
  EXPECT_EQ(all.back().size(), size_t(kPhysicalWidth));
}

TEST_F(FloorStock, PhysicalCardEndsOnThePhysicalBalance) {
  ASSERT_TRUE(openFloorStockTables('P', true));
  const auto cards = physicalCards(physical());
  ASSERT_EQ(cards.size(), 3u);
  const PhysicalCard& c = cards[0];
  std::vector<std::string> numbers;
  for (const auto& e : c.entries) numbers.push_back(base::trim(e.number));
  // The opening entry, the period's rows in date order, then the drafts.
  EXPECT_EQ(numbers, (std::vector<std::string>{"", "LHP1", "SJB", "SJC", "SJD", "SJE", "KB1", "SJF", "SJ951"}));
  EXPECT_EQ(c.entries[0].debit, 477);
  ASSERT_EQ(c.notShipped.size(), 2u);
  EXPECT_EQ(base::trim(c.notShipped[1].number), "KB1");

  MemorySink sink;
  physicalCardReport(physical(), cards, sink);
  const auto all = pageLines(sink);
  const std::string lastOfC001 = lineStarting(all, "  07-05-2026 KB1", 2);  // the one added back
  ASSERT_FALSE(lastOfC001.empty());
  EXPECT_EQ(wordsFrom(lastOfC001, 67)[2], "535");  // the physical stock of SFSK
  EXPECT_EQ(lastOfC001.size(), size_t(kPhysicalCardWidth));
  EXPECT_FALSE(lineStarting(all, "barang belum kirim").empty());

  const sheet::Workbook book = physicalCardWorkbook(physical(), cards);
  const fs::path file = dir / "kartu.xlsx";
  std::string error;
  ASSERT_TRUE(book.save(file, error)) << error;
  auto xml = bjadi::testing::runCommand("unzip -p " + quoted(file) + " xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.output.find("<v>535</v>"), std::string::npos);
}

TEST_F(FloorStock, TurnoverAgeAndOrder) {
  ASSERT_TRUE(openFloorStockTables('P', false));
  TurnoverRequest r;
  r.branch = 'P';
  r.kode = "C";
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  using Q = std::array<double, kTurnColumns>;
  struct Case {
    const char* relasi;
    bool pieces, withSales;
    size_t listed;
    Q c001;  // opening, production in/out, branch in/out, sales, this month, code transfer, adjustment, closing
  };
  const Case cases[] = {
      {"", true, true, 3, {480, 100, 0, 0, 40, 61, 61, 0, 0, 479}},
      {"RPD", true, true, 2, {480, 100, 0, 0, 40, 6, 6, 0, 0, 479}},  // C003's sale is another relation's
      {"", false, true, 3, {48, 10, 0, 0, 4, 6.1, 6.1, 0, 0, 47.9}},
      {"", true, false, 2, {480, 100, 0, 0, 40, 61, 61, 0, 0, 479}},  // C003 has no stock left
  };
  for (const Case& c : cases) {
    r.relasi = c.relasi;
    r.pieces = c.pieces;
    r.withSales = c.withSales;
    const auto records = turnoverRecap(r);
    ASSERT_EQ(records.size(), c.listed) << c.relasi << c.pieces << c.withSales;
    ASSERT_EQ(records[0].item.kode, "C001");  // the largest turnover first
    for (size_t i = 0; i < kTurnColumns; ++i) EXPECT_NEAR(records[0].q[i], c.c001[i], 1e-9) << i;
    EXPECT_EQ(records[0].value, 479000);
    EXPECT_NEAR(records[0].age, 29.0 / 30, 1e-9);  // since the production receipt of 2 May
    EXPECT_NEAR(records[0].average, c.c001[kTurnSales] / 5, 1e-9);
    EXPECT_NEAR(records[0].turnover, c.c001[kTurnClosing] / records[0].average, 1e-9);
    EXPECT_EQ(records[1].turnover, 0);  // no sales: turnover 0, after every positive one
  }
  r.relasi = "";
  r.pieces = r.withSales = true;
  std::vector<TurnoverRecord> records = turnoverRecap(r);
  const auto groups = turnoverGroups(records);
  MemorySink sink;
  r.branchCode = branchDocumentCode('P');
  turnoverReport(r, records, groups, sink);
  const auto all = pageLines(sink);
  EXPECT_EQ(all[0], "REKAPITULASI MUTASI STOCK, GUDANG : . (P) PST01 ");
  // opening .. closing and the value: the sums of C001, C003 and C002.
  EXPECT_EQ(wordsFrom(all.back(), 48), (std::vector<std::string>{"485", "110", "0", "0", "40", "66", "66", "0", "0", "489",
                                                             "479,000"}));
  const sheet::Workbook book = turnoverWorkbook(r, records, groups);
  const fs::path file = dir / "rms.xlsx";
  std::string error;
  ASSERT_TRUE(book.save(file, error)) << error;
  auto xml = bjadi::testing::runCommand("unzip -p " + quoted(file) + " xl/worksheets/sheet1.xml");
  EXPECT_NE(xml.output.find("<v>489</v>"), std::string::npos);
}

TEST_F(FloorStock, CommandLineReadsBackAndRefuses) {
  for (const char* g : {"W1", "W2"}) add("SETUP", {{"SETUP", "GUDANG" + S(g)}, {"KET", "GUDANG " + S(g)}});
  const fs::path out = dir / "out";
  fs::create_directories(out);
  const std::string d = quoted(dir), period = " --branch P --kode C --from 2026-05-01 --to 2026-05-31";
  expectWritten({
      {"sfsk " + d + period, "sfsk.txt", "             TOTAL :"},
      {"ksfsk " + d + period, "ksfsk.txt", "barang belum kirim"},
      {"ksfsk " + d + period, "ksfsk.xlsx", "<v>535</v>"},
      {"rms " + d + period, "rms.txt", "PST01"},
      {"rms " + d + period, "rms.xlsx", "<v>479</v>"},
  }, "2026-05-31", out);
  expectRefused({
      {"sfsk " + d + " --branch P --kode ZZ", "Kode ZZ tidak terdaftar"},
      {"ksfsk " + d + " --branch P --gudang ZZ99", "Gudang ZZ99 tidak terdaftar"},
      {"rms " + d + " --branch P --from 2026-05-31 --to 2026-05-01", "Tanggal salah"},
      {"rms " + d + " --branch X", "cabang tidak dikenal"},
      {"sfsk " + d + " --sfsk --out", "pilihan tidak dikenal"},
  }, "2026-05-31", out / "refused.txt");
}

}  // namespace
}  // namespace bjadi::reports::test
