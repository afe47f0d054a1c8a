// The shipment recapitulations over a small ledger of the central warehouse
// (branch "P") with hand-checked figures: two warehouses, shipments to the
// branches, sales, returns, a cancelled row, a row of form "JUALP", a row
// after the period, branch orders (one cancelled) and a shipment of last
// year; then the same reports through bjadi-admin report, read back.
#include "reports/shipment_output.h"
#include "reports/shipment_tables.h"
#include "output/text_copy.h"
#include "report_text.h"
#include "store/run_command.h"
#include "stock_reports_fixture.h"

namespace bjadi::reports::test {
namespace {

using bjadi::testing::quoted;
namespace fs = std::filesystem;

class Shipments : public ReportData {
 protected:
  void SetUp() override {
    ReportData::SetUp();
    store::createCatalogueTable(dir, *store::findTable("ORDERC"));
    add("GOLONG", {{"KODE", S("G1")}, {"NAMA", S("SABUN")}, {"URUTAN", S("  2")}});
    add("GOLONG", {{"KODE", S("G2")}, {"NAMA", S("SAMPO")}, {"URUTAN", S("  3")}});
    add("MASTBRJ", {{"KODE", S("B001")}, {"NAMA", S("SABUN BATANG")}, {"DOS", 10.0}, {"GOLONGAN", S("G1")}});
    add("MASTBRJ", {{"KODE", S("B002")}, {"NAMA", S("SAMPO SACHET")}, {"DOS", 5.0}, {"GOLONGAN", S("G2")}});
    add("MASTBRJ", {{"KODE", S("B003")}, {"NAMA", S("BARANG BARU")}, {"DOS", 0.0}, {"GOLONGAN", S("ZZ")}});
    struct Move {
      const char* kode;
      const char* gudang;
      Date tanggal;
      const char* form;
      const char* invoice;
      double masuk, keluar;
      const char* relasi;
      bool batal;
    };
    const Move moves[] = {
        {"B001", "W1", {2025, 3, 15}, "KRCB+", "K0", 0, 60, "RPJK01", false},
        {"B001", "W1", {2026, 4, 10}, "SALDO", "AWAL", 1000, 0, "", false},
        {"B001", "W1", {2026, 4, 20}, "KRCB+", "K1", 0, 100, "RPJK01", false},
        {"B001", "W1", {2026, 5, 2}, "PROD+", "LHP1", 200, 0, "", false},
        {"B001", "W1", {2026, 5, 3}, "KRCB+", "K2", 0, 50, "RPJK01", false},
        {"B001", "W2", {2026, 5, 3}, "KRCB+", "K3", 0, 12, "RPBD01", false},
        {"B001", "W1", {2026, 5, 4}, "KRCB+", "K4", 0, 30, "RPSB01", false},
        {"B001", "W1", {2026, 5, 5}, "KRCB-", "R1", 10, 0, "RPSB01", false},
        {"B001", "W1", {2026, 5, 6}, "JUAL+", "SJ1", 0, 20, "M001", false},
        {"B001", "W1", {2026, 5, 7}, "JUAL+", "SJ2", 0, 40, "E01", false},
        {"B001", "W1", {2026, 5, 8}, "JUALP", "SJ3", 0, 5, "M001", false},
        {"B001", "W1", {2026, 5, 9}, "MTSAG", "M1", 0, 15, "", false},
        {"B001", "W1", {2026, 5, 10}, "KRCB+", "K5", 0, 99, "RPJK01", true},
        {"B001", "W1", {2026, 5, 11}, "JUAL-", "RT1", 4, 0, "P01", false},
        {"B001", "W1", {2026, 6, 2}, "KRCB+", "K6", 0, 7, "RPJK01", false},
        {"B002", "W1", {2026, 3, 15}, "KRCB+", "K9", 0, 10, "RPSB01", false},
        {"B002", "W1", {2026, 5, 15}, "PROD+", "LHP2", 50, 0, "", false},
        {"B002", "W1", {2026, 5, 16}, "KRCB+", "K7", 0, 25, "RPPK01", false},
        {"B002", "W1", {2026, 5, 17}, "JUAL+", "SJ4", 0, 5, "K01", false},
        {"B003", "W1", {2026, 5, 20}, "KRCB+", "K8", 0, 8, "RPSB01", false},
    };
    for (const Move& m : moves) {
      ledger("STOCKKP", m.kode, m.gudang, m.tanggal, m.form, m.invoice, m.masuk, m.keluar,
             {{"RELASI", S(m.relasi)}, {"BATAL", m.batal}});
      add("STOCKIP", {{"FORM", S(m.form)}, {"INVOICE", S(m.invoice)}, {"TANGGAL", m.tanggal}});
    }
    add("ORDERC", {{"NOMOR", S("O1")}, {"ORDER", Date{2026, 5, 5}}, {"KODE", S("B001")}, {"JUMLAH", 300.0}});
    add("ORDERC", {{"NOMOR", S("O2")}, {"ORDER", Date{2026, 4, 30}}, {"KODE", S("B001")}, {"JUMLAH", 70.0}});
    add("ORDERC", {{"NOMOR", S("O3")}, {"ORDER", Date{2026, 5, 6}}, {"KODE", S("B001")}, {"JUMLAH", 999.0},
                   {"BATAL", true}});
  }
  void open() { ASSERT_TRUE(openShipmentTables()); }
};

TEST_F(Shipments, D4PerItemAndItsTotals) {
  open();
  D4Request r;
  r.kode = "B";
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  const auto rows = d4Recap(r);
  ASSERT_EQ(rows.size(), 2u);
  // opening, orders, production, JKT SBY BDG SUM SOLO EXP, total, the same for returns, closing
  using Q = std::array<double, kD4Columns>;
  EXPECT_EQ(rows[0].q, (Q{840, 300, 200, 50, 30, 12, 20, 0, 40, 152, 0, 10, 0, 0, 4, 0, 14, 887}));
  // "KRCB" to "RPP" is Sumatra; a sale to "K..." goes to no column but moves the closing stock.
  EXPECT_EQ(rows[1].q, (Q{-10, 0, 50, 0, 0, 0, 25, 0, 0, 25, 0, 0, 0, 0, 0, 0, 0, 10}));
  // B003 is not listed: opening + production + shipped + returned + closing is 0 + 0 + 8 + 0 - 8.

  MemorySink sink;
  r.perPage = 2;  // one item a page: the totals so far on the first, all of them on the last
  d4Report(r, rows, sink);
  ASSERT_EQ(sink.pages.size(), 2u);
  const std::string first = sink.pages[0].back().lap, last = sink.pages[1].back().lap;
  EXPECT_EQ(wordsFrom(first, 36)[0], "84.00");
  // Cartons: B001 /10, B002 /5.
  EXPECT_EQ(wordsFrom(last, 36), (std::vector<std::string>{"82.00", "30.00", "30.00", "5.00", "3.00", "1.20", "7.00",
                                                         "0.00", "4.00", "20.20", "0.00", "1.00", "0.00", "0.00",
                                                         "0.40", "0.00", "1.40", "90.70"}));
  EXPECT_EQ(sink.pages[0][7].lap.substr(0, 36), "   1 B001       SABUN BATANG        ");
  EXPECT_EQ(sink.pages[0][7].lap.size(), size_t(kD4Width));

  r.kode = "A009";  // nothing selected: no page at all
  MemorySink none;
  d4Report(r, d4Recap(r), none);
  EXPECT_TRUE(none.pages.empty());
}

TEST_F(Shipments, D42GroupsWithSubtotalsAndTheRest) {
  open();
  D42Request r;
  r.kode = "B";
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  const auto result = d42Recap(r);
  ASSERT_EQ(result.rows.size(), 3u);
  using Q = std::array<double, kD42Columns>;
  // production, orders of the year so far, JKT SBY BDG PDG SUM SOLO IBT, total (an export sale is not local)
  EXPECT_EQ(result.rows[0].q, (Q{200, 370, 50, 30, 12, 0, 20, 0, 0, 112}));
  EXPECT_EQ(result.rows[1].q, (Q{50, 0, 0, 0, 0, 25, 0, 0, 5, 30}));
  EXPECT_EQ(result.rows[2].item.golongan, "LAIN-LAIN ");  // group ZZ is not in GOLONG

  MemorySink sink;
  d42Report(r, result, sink);
  const auto all = pageLines(sink);
  const std::string sub = lineStarting(all, "** Sub Total ** SABUN");
  ASSERT_FALSE(sub.empty());
  EXPECT_EQ(wordsFrom(sub, 36)[9], "112");
  const std::string total = all.back();
  ASSERT_EQ(total.rfind("** T O T A L **", 0), 0u) << total;
  EXPECT_EQ(wordsFrom(total, 36), (std::vector<std::string>{"250", "370", "50", "38", "12", "25", "20", "0", "5", "150",
                                                          "30", "37", "5", "3", "1", "5", "2", "0", "1", "17"}));
}

TEST_F(Shipments, D44OneWarehouseByKind) {
  open();
  D44Request r;
  r.kode = "B001";
  r.gudang = "W1";
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  const auto result = d44Recap(r);
  ASSERT_EQ(result.rows.size(), 1u);
  const auto& q = result.rows[0].q;
  // A transfer and a "JUALP" row leave the closing stock alone; W2's shipment is another warehouse's.
  using Q = std::array<double, kD44Columns>;
  EXPECT_EQ(q, (Q{840, 10, 0, 200, 0, 50, 30, 0, 0, 0, 0, 0, 0, 0, -56, 136, 0, 0, 914}));
  // What went out is the branch columns less the net of the sales column, and
  // the closing stock follows from the columns.
  EXPECT_EQ(q[kD44Total], q[kD44Jakarta] + q[kD44Surabaya] - q[kD44Relasi]);
  EXPECT_EQ(q[kD44Closing], q[kD44Opening] + q[kD44Returns] - q[kD44Repacking] + q[kD44Production] +
                                q[kD44Adjustment] - q[kD44Total]);

  MemorySink sink;
  d44Report(r, result, sink);
  const auto all = pageLines(sink);
  EXPECT_EQ(lineStarting(all, "   1 B001").size(), size_t(36 + 9 * 11 + 10 * 10));
}

TEST_F(Shipments, EvkrByYearAndMonthInPiecesAndCartons) {
  open();
  EvkrRequest r;
  r.fromCode = r.toCode = "B";
  r.year = 2026;
  struct Case {
    bool cartons;
    std::vector<std::string> b001, b002, total;
  };
  const Case cases[] = {
      {false,
       {"60", "199", "0", "0", "0", "100", "92", "7", "0", "0", "0", "0", "0", "0"},
       {"0", "35", "0", "0", "10", "0", "25", "0", "0", "0", "0", "0", "0", "0"},
       {"60", "242", "0", "0", "10", "100", "125", "7", "0", "0", "0", "0", "0", "0"}},
      {true,
       {"6", "20", "0", "0", "0", "10", "9", "1", "0", "0", "0", "0", "0", "0"},
       {"0", "7", "0", "0", "2", "0", "5", "0", "0", "0", "0", "0", "0", "0"},
       {"6", "27", "0", "0", "2", "10", "14", "1", "0", "0", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    r.cartons = c.cartons;
    const auto result = evkrRecap(r);
    ASSERT_TRUE(result.anyDocument);
    MemorySink sink;
    evkrReport(r, result, sink);
    const auto all = pageLines(sink);
    EXPECT_EQ(wordsFrom(lineStarting(all, "B001"), 31), c.b001) << c.cartons;
    EXPECT_EQ(wordsFrom(lineStarting(all, "B002"), 31), c.b002) << c.cartons;
    EXPECT_EQ(wordsFrom(all.back(), 31), c.total) << c.cartons;
    // An item without a carton size shows pieces only: in cartons it is not listed.
    EXPECT_EQ(lineStarting(all, "B003").empty(), c.cartons);
  }
}

TEST_F(Shipments, CommandLineReadsBackAndRefuses) {
  for (const char* g : {"W1", "W2"}) add("SETUP", {{"SETUP", "GUDANG" + S(g)}, {"KET", "GUDANG " + S(g)}});
  const fs::path out = dir / "out";
  fs::create_directories(out);
  auto run = [&](const std::string& args) { return adminReport(args, "2026-05-12"); };
  const std::string d = quoted(dir);
  auto r = run("d4 " + d + " --kode B --from 2026-05-01 --to 2026-05-31 --out " + quoted(out / "d4.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The text file is the viewer's copy of the pages the screen builds.
  open();
  D4Request q;
  q.kode = "B";
  q.from = {2026, 5, 1};
  q.to = {2026, 5, 31};
  MemorySink sink;
  d4Report(q, d4Recap(q), sink);
  store::db().closeAll();
  std::vector<std::vector<output::PageLine>> pages;
  for (const auto& p : sink.pages) {
    pages.emplace_back();
    for (const auto& l : p) pages.back().push_back({l.lap, l.detek, 0});
  }
  std::ifstream in(out / "d4.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(), output::textCopyBytes(pages));

  expectWritten({
      {"d42 " + d + " --kode B --from 2026-05-01 --to 2026-05-31", "d42.txt", "** T O T A L **"},
      {"d44 " + d + " --gudang W1 --from 2026-05-01 --to 2026-05-31", "d44.txt", "B001"},
      {"evkr " + d + " --from-code B --year 2026 --unit Q", "evkr.txt", "** TOTAL **"},
  }, "2026-05-12", out);

  expectRefused({
      {"d4 " + d + " --kode ZZ", "Kode ZZ tidak terdaftar"},
      {"d42 " + d + " --from 2026-05-31 --to 2026-05-01", "Tanggal salah"},
      {"d44 " + d + " --gudang ZZ99", "Gudang ZZ99 tidak terdaftar"},
      {"evkr " + d + " --from-code ZZ", "Kode ZZ s/d ZZ tidak terdaftar"},
      {"evkr " + d + " --year 20", "Tahun salah"},
      {"evkr " + d + " --unit X", "--unit B atau Q"},
  }, "2026-05-12", out / "refused.txt");
}

}  // namespace
}  // namespace bjadi::reports::test
