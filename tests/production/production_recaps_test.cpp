// The production reports per job, per warehouse and per date over a small
// installation of branch P's tables on disk.
#include <gtest/gtest.h>

#include "production/daily_lists.h"
#include "production/dated_documents.h"
#include "production/job_receipts.h"
#include "production/warehouse_recap.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/run_command.h"

using namespace bjadi;
using namespace bjadi::production;

namespace {

// The day most fixture documents fall on.
const Date kDay{2026, 1, 6};

// Sets up branch P: GOLONG in the root, STOCKIP headers and STOCKKP lines in the period folder,
// two groups, five items, and SETUP rows naming warehouses G01 and G02. Reports read it only after
// open().
struct BranchP {
  test::StockData data;
  BranchP() {
    for (const char* t : {"GOLONG"}) data.createRootTable(t);
    for (const char* t : {"STOCKIP", "STOCKKP"}) data.createPeriodTable(t);
    auto group = [&](const char* kode, const char* nama, const char* urutan) {
      data.append(data.root(), "GOLONG",
                  {{"KODE", std::string(kode)}, {"NAMA", std::string(nama)}, {"URUTAN", std::string(urutan)}});
    };
    group("WF", "WAFER", "1");  // listed first, though its code sorts last
    group("BK", "BISKUIT", "2");
    auto item = [&](const char* kode, const char* nama, const char* golongan, double dos) {
      data.append(data.root(), "MASTBRJ",
                  {{"KODE", std::string(kode)}, {"NAMA", std::string(nama)}, {"GOLONGAN", std::string(golongan)},
                   {"DOS", dos}, {"HARGA4", 100.0}});
    };
    item("A001", "BISKUIT KELAPA", "BK", 12);
    // With DOS 0 the receipts recap reports A002 in pieces (5.00), while the daily list shows 0.00
    // boxes for it.
    item("A002", "BISKUIT SUSU", "BK", 0);  // no carton size
    item("B001", "WAFER COKLAT", "WF", 6);
    // XX is not in GOLONG, so C001 falls under "GOLONGAN BARU" at the end.
    item("C001", "PERMEN JAHE", "XX", 10);  // a group GOLONG does not list
    item("D001", "DODOL", "BK", 10);
    data.append(data.root(), "SETUP", {{"SETUP", std::string("GUDANGG01")}, {"KET", std::string("G01")}});
    data.append(data.root(), "SETUP", {{"SETUP", std::string("GUDANGG02")}, {"KET", std::string("G02")}});
  }
  // A document of branch P: header and rows (code, warehouse, pieces).
  void document(const char* form, const char* number, const Date& d, const char* job,
                const std::vector<std::tuple<const char*, const char*, double>>& lines, bool cancelled = false) {
    // Only PROD+ books into MASUK. PRODR, JUAL+, KRCB+ and MTSAG lines go into KELUAR.
    const bool out = std::string(form) != "PROD+";
    // One STOCKIP header per document, then one STOCKKP line per tuple, numbered "  1", "  2"….
    // Header and lines share the same date, job and BATAL.
    data.append(data.period(), "STOCKIP",
                {{"FORM", std::string(form)}, {"INVOICE", std::string(number)}, {"TANGGAL", d},
                 {"RELASI", std::string(job)}, {"SALES", std::string("S1")}, {"BATAL", cancelled}});
    int n = 0;
    for (const auto& [kode, gudang, pieces] : lines)
      data.append(data.period(), "STOCKKP",
                  {{"FORM", std::string(form)}, {"INVOICE", std::string(number)}, {"URUTAN", "  " + std::to_string(++n)},
                   {"KODE", std::string(kode)}, {"GUDANG", std::string(gudang)}, {"TANGGAL", d},
                   {"RELASI", std::string(job)}, {out ? "KELUAR" : "MASUK", pieces}, {"BATAL", cancelled}});
  }
  // Closes any open tables and sets the search path to root then period, so tables opened
  // afterwards see the rows appended so far.
  void open() {
    store::db().closeAll();
    store::db().setSearchPath({data.root(), data.period()});
  }
};

// The fixture's month: receipts on jobs J1 and J2 in two warehouses and
// elsewhere, damaged goods, delivery notes, and what lies outside.
void fillMonth(BranchP& p) {
  // G09 is never chosen, so A002's 5 pieces land in the GD LAIN column of the receipts recap.
  p.document("PROD+", "LHP01", kDay, "J1", {{"A001", "G01", 24}, {"B001", "G02", 12}, {"A002", "G09", 5}});
  p.document("PROD+", "LHP02", Date{2026, 1, 7}, "J2", {{"A001", "G02", 12}, {"C001", "G01", 10}});
  p.document("PROD+", "LHP03", Date{2026, 1, 8}, "J1", {{"D001", "G01", 10}});
  // LHP03 and LHP04 net D001 to 0 pieces, and the expected recaps leave it out.
  p.document("PROD+", "LHP04", Date{2026, 1, 9}, "J1", {{"D001", "G01", -10}});  // D001 comes to nothing
  p.document("PROD+", "FA001", kDay, "J1", {{"A001", "G01", 120}});               // not in the recap per warehouse
  p.document("PROD+", "LHP05", Date{2026, 2, 1}, "J1", {{"A001", "G01", 999}});   // after the period
  // The damaged goods in G02: B001's 3 fill the G02 column. A001's 7 in G01 go to GD LAIN when
  // only G02 is chosen.
  p.document("PRODR", "NPR01", kDay, "", {{"A001", "G01", 7}, {"B001", "G02", 3}});
  p.document("JUAL+", "SJ001", kDay, "R01", {{"A001", "G01", 36}});
  p.document("JUAL+", "SJ002", kDay, "R01", {{"A001", "G01", 48}}, true);  // cancelled
  // Cancelled, so its 60 pieces appear in no expected total.
  p.document("PRODR", "NPR02", kDay, "", {{"B001", "G02", 60}}, true);
  p.document("KRCB+", "KR001", Date{2026, 1, 7}, "RCB", {{"B001", "G02", 6}});
  p.document("MTSAG", "MT001", kDay, "", {{"A001", "G01", 1}});
}

std::vector<std::string> text(const std::vector<reports::ReportPage>& pages) {
  std::vector<std::string> out;
  for (const auto& page : pages)
    for (const auto& l : page) out.push_back(l.lap);
  return out;
}

// Every recap covers January 2026; the kind and the chosen warehouses vary.
WarehouseRecapRequest recapRequest(RecapKind kind, std::vector<std::string> warehouses) {
  WarehouseRecapRequest r;
  r.kind = kind;
  r.from = Date{2026, 1, 1};
  r.to = Date{2026, 1, 31};
  r.warehouses = std::move(warehouses);
  return r;
}

}  // namespace

TEST(WarehouseRecap, ReceiptsInCartonsAndDamagedGoodsInPiecesPerChosenWarehouse) {
  BranchP p;
  fillMonth(p);
  p.open();
  ASSERT_TRUE(openDatedDocumentTables());
  struct Case {
    RecapKind kind;
    std::vector<std::string> warehouses;
    std::vector<std::string> body;  // the lines between the heading and the closing rule
  };
  // Receipts are in cartons: A001 is 24/12 = 2 in G01 plus 12/12 = 1 in G02, total 3. LHP05 lies
  // after the period, FA001 is not counted, and the blank choice adds no column. Columns run
  // JUMLAH, GD LAIN, then each chosen warehouse in order.
  const Case cases[] = {
      {RecapKind::Receipts,
       {"G01", "", "G02"},
       {// WAFER first, in GOLONG's order; A002 counts its pieces; D001 and FA001 left out
        "   1 B001       WAFER COKLAT                         2.00       0.00       0.00       2.00",
        "       Jumlah  WAFER                                 2.00       0.00       0.00       2.00",
        "   1 A001       BISKUIT KELAPA                       3.00       0.00       2.00       1.00",
        "   2 A002       BISKUIT SUSU                         5.00       5.00       0.00       0.00",
        "       Jumlah  BISKUIT                               8.00       5.00       2.00       1.00",
        "   1 C001       PERMEN JAHE                          1.00       0.00       1.00       0.00",
        "       Jumlah  GOLONGAN BARU                         1.00       0.00       1.00       0.00"}},
      {RecapKind::DamagedGoods,
       {"G02"},
       {"   1 B001       WAFER COKLAT                            3          0          3",
        "       Jumlah  WAFER                                    3          0          3",
        "   1 A001       BISKUIT KELAPA                          7          7          0",
        "       Jumlah  BISKUIT                                  7          7          0"}},
  };
  for (const Case& c : cases) {
    const WarehouseRecapRequest r = recapRequest(c.kind, c.warehouses);
    reports::MemorySink sink;
    warehouseRecapReport(r, warehouseRecap(r), sink);
    const std::vector<std::string> lines = text(sink.pages);
    // Five heading lines, the body, and three closing lines, the second-to-last holding the grand
    // total.
    ASSERT_EQ(lines.size(), 5 + c.body.size() + 3);
    EXPECT_EQ(lines[0], c.kind == RecapKind::Receipts ? "REKAP LHP per GUDANG" : "REKAP NPBR per GUDANG");
    EXPECT_EQ(lines[1], std::string("PERIODE : 01-01-2026 s/d 31-01-2026   ") +
                            (c.kind == RecapKind::Receipts ? "(crt)" : "(pcs)"));
    EXPECT_EQ(lines[3].substr(0, 68), "NO.  KODE       NAMA BARANG                        JUMLAH    GD LAIN");
    // The ruled header's length tracks warehouseRecapWidth, which depends on how many warehouses
    // are chosen.
    EXPECT_EQ(lines[3].size(), size_t(warehouseRecapWidth(r)));
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end() - 3), c.body);
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 25), "       ** T O T A L **   ");
  }
}

// Entry i is refused when an earlier entry matches it after trimming and ignoring case: "g01"
// repeats "G01 " and "G02 " repeats "G02". Blank entries and first appearances pass, and the
// message shows the code trimmed and in capitals.
TEST(WarehouseRecap, AWarehouseChosenTwiceIsRefused) {
  const std::vector<std::string> chosen = {"G01 ", "G02", "", "g01", "G02 "};
  const std::optional<std::string> expected[] = {std::nullopt, std::nullopt, std::nullopt,
                                                 "Gudang G01 sudah dipilih", "Gudang G02 sudah dipilih"};
  for (size_t i = 0; i < chosen.size(); ++i) EXPECT_EQ(repeatedWarehouseRefusal(chosen, i), expected[i]) << i;
}

TEST(WarehouseRecap, PagesHoldFiftyFiveItemRowsOrFiftyRowsAfterAGroupTotal) {
  BranchP p;
  // 60 wafers, then one biscuit: the page breaks after 55 item rows, and
  // after the wafer total (row 6 of page 2) the biscuits stay on that page.
  for (int i = 0; i < 60; ++i) {
    const std::string kode = "W" + std::to_string(100 + i);
    p.data.append(p.data.root(), "MASTBRJ",
                  {{"KODE", kode}, {"NAMA", std::string("WAFER")}, {"GOLONGAN", std::string("WF")}, {"DOS", 1.0}});
    // Each wafer gets its own one-piece document, and DOS 1 makes that one carton.
    p.document("PROD+", ("L" + std::to_string(i)).c_str(), kDay, "J", {{kode.c_str(), "G01", 1}});
  }
  p.document("PROD+", "LB", kDay, "J", {{"A001", "G01", 12}});
  p.open();
  ASSERT_TRUE(openDatedDocumentTables());
  const WarehouseRecapRequest r = recapRequest(RecapKind::Receipts, {"G01"});
  reports::MemorySink sink;
  warehouseRecapReport(r, warehouseRecap(r), sink);
  ASSERT_EQ(sink.pages.size(), 2u);
  EXPECT_EQ(sink.pages[0].size(), 5u + 55u);
  EXPECT_EQ(sink.pages[1][5].lap.substr(0, 14), "  56 W155     ");
  EXPECT_EQ(sink.pages[1][10].lap.substr(0, 20), "       Jumlah  WAFER");
  EXPECT_EQ(sink.pages[1][11].lap.substr(0, 10), "   1 A001 ");
}

TEST(WarehouseRecap, TheWorkbookHasTheGroupsAndTheShadedTotals) {
  BranchP p;
  fillMonth(p);
  p.open();
  ASSERT_TRUE(openDatedDocumentTables());
  const WarehouseRecapRequest r = recapRequest(RecapKind::DamagedGoods, {"G01", "G02"});
  const sheet::Workbook book = warehouseRecapWorkbook(r, warehouseRecap(r));
  const std::filesystem::path file = p.data.root() / "npbr.xlsx";
  std::string error;
  ASSERT_TRUE(book.save(file, error)) << error;
  // Pulls the sheet XML and the shared strings straight out of the saved xlsx with unzip.
  const auto sheet = bjadi::testing::runCommand("unzip -p " + bjadi::testing::quoted(file) + " xl/worksheets/sheet1.xml");
  const auto strings = bjadi::testing::runCommand("unzip -p " + bjadi::testing::quoted(file) + " xl/sharedStrings.xml");
  // The workbook's period line reads "To" where the printed recap has "s/d".
  for (const char* s : {"REKAP NPBR per GUDANG", "PERIODE : 01-01-2026 To 31-01-2026", "GD LAIN", "G02", "WAFER COKLAT",
                        "  Jumlah  ", "BISKUIT"})
    EXPECT_NE(strings.output.find(s), std::string::npos) << s;
  // Title merged over A to G; the wafer on row 5, its group total on 6,
  // an empty row, the biscuit on 8 and 9, the grand total on 11.
  for (const char* s : {"<mergeCell ref=\"A1:G1\"/>", "<c r=\"F5\"", "<c r=\"G5\"", "<c r=\"G9\"", "<c r=\"D11\""})
    EXPECT_NE(sheet.output.find(s), std::string::npos) << s;
  const size_t row7 = sheet.output.find("<row r=\"7\""), row8 = sheet.output.find("<row r=\"8\"");
  ASSERT_LT(row7, row8);
  // Row 7 exists but holds no value element.
  EXPECT_EQ(sheet.output.substr(row7, row8 - row7).find("<v>"), std::string::npos);  // the empty row
  EXPECT_NE(sheet.output.find("<v>10</v>"), std::string::npos);  // 7 + 3 pieces in all
}

TEST(DailyLists, EachDocumentsLinesWithItsCounterAndNumberOnTheFirst) {
  BranchP p;
  fillMonth(p);
  p.open();
  ASSERT_TRUE(openDatedDocumentTables());
  struct Case {
    DailyList kind;
    const char *kode, *gudang;
    std::vector<std::string> body;
  };
  // Receipts keep codes starting "A00" and number each document once, so LHP01's second line has
  // no counter or number. FA001 is listed here, and the documents run by date. Deliveries in
  // warehouses starting "G0" keep JUAL+ and KRCB+; the cancelled SJ002, PRODR and MTSAG are not
  // listed.
  const Case cases[] = {
      {DailyList::Receipts, "A00", "",
       {"   1 LHP01           06-01-2026 A001       BISKUIT KELAPA                 G01          24       2.00",
        "                     06-01-2026 A002       BISKUIT SUSU                   G09           5       0.00",
        "   2 FA001           06-01-2026 A001       BISKUIT KELAPA                 G01         120      10.00",
        "   3 LHP02           07-01-2026 A001       BISKUIT KELAPA                 G02          12       1.00"}},
      {DailyList::Deliveries, "", "G0",
       {"   1 JUAL+ SJ001           06-01-2026 A001       BISKUIT KELAPA                 G01          36       3.00 "
        "S1         R01      ",
        "   2 KRCB+ KR001           07-01-2026 B001       WAFER COKLAT                   G02           6       1.00 "
        "S1         RCB      "}},
  };
  for (const Case& c : cases) {
    DailyListRequest r;
    r.kind = c.kind;
    r.kode = c.kode;
    r.gudang = c.gudang;
    r.from = Date{2026, 1, 1};
    r.to = Date{2026, 1, 31};
    reports::MemorySink sink;
    dailyListReport(r, dailyListLines(r), sink);
    const std::vector<std::string> lines = text(sink.pages);
    // Four heading lines, the body, and two closing lines.
    ASSERT_EQ(lines.size(), 4 + c.body.size() + 2);
    EXPECT_EQ(lines[0], std::string(c.kind == DailyList::Receipts ? "HASIL PRODUKSI TGL " : "SUART JALAN per TGL ") +
                            "01-01-2026 s/d 31-01-2026");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.end() - 2), c.body);
    EXPECT_EQ(lines[2].size(), size_t(dailyListWidth(r)));
  }
}

TEST(DailyLists, ANewPageWithItsTitleAfterTheSetNumberOfRows) {
  BranchP p;
  fillMonth(p);
  p.open();
  ASSERT_TRUE(openDatedDocumentTables());
  DailyListRequest r;
  r.from = Date{2026, 1, 1};
  r.to = Date{2026, 1, 31};
  r.perPage = 3;
  reports::MemorySink sink;
  // Unfiltered receipts give LHP01 3, LHP02 2, LHP03, LHP04 and FA001 1 each: eight lines. At
  // three per page that makes pages of 3, 3 and 2.
  dailyListReport(r, dailyListLines(r), sink);  // eight receipt lines
  ASSERT_EQ(sink.pages.size(), 3u);
  EXPECT_EQ(sink.pages[1][0].lap, "HASIL PRODUKSI TGL 01-01-2026 s/d 31-01-2026");
  // Page 2 repeats the four heading lines before its three rows.
  EXPECT_EQ(sink.pages[1].size(), 4u + 3u);
}

TEST(JobReceipts, SummedPerJobAndItemOrListedRowByRow) {
  BranchP p;
  // STOCKKS is the ledger that openJobReceiptTables('S') reads here.
  p.data.createPeriodTable("STOCKKS");
  // HP2 reads the ledger of the operator's branch: here branch S.
  auto row = [&](const char* form, const char* nota, const char* kode, const Date& d, const char* job, double masuk) {
    p.data.append(p.data.period(), "STOCKKS",
                  {{"FORM", std::string(form)}, {"INVOICE", std::string(nota)}, {"NOTA", std::string(nota)},
                   {"KODE", std::string(kode)}, {"TANGGAL", d}, {"RELASI", std::string(job)}, {"MASUK", masuk}});
  };
  row("PROD+", "LHP02", "A001", Date{2026, 1, 7}, "JOB12", 12);
  row("PROD+", "LHP01", "A001", kDay, "JOB12", 24);
  row("PROD+", "LHP01", "B001", kDay, "JOB11", 6);
  row("PROD+", "LHP03", "D001", kDay, "JOB11", 10);
  row("PROD+", "LHP04", "D001", kDay, "JOB11", -10);  // comes to nothing
  row("PROD+", "LHP05", "A001", kDay, "XOB11", 50);   // another job
  row("PROD+", "LHP06", "A001", Date{2026, 2, 1}, "JOB12", 50);
  row("PRODR", "NPR01", "A001", kDay, "JOB12", 50);
  p.data.append(p.data.period(), "STOCKKS",
                {{"FORM", std::string("PROD+")}, {"INVOICE", std::string("LHP07")}, {"KODE", std::string("A001")},
                 {"TANGGAL", kDay}, {"RELASI", std::string("JOB12")}, {"MASUK", 70.0}, {"BATAL", true}});
  p.open();
  // Job "JOB1" is a prefix, so JOB11 and JOB12 match and XOB11 does not. LHP06 lies after the
  // period, PRODR is not a receipt, and LHP07 is cancelled.
  ASSERT_TRUE(openJobReceiptTables('S'));
  JobReceiptsRequest r;
  r.job = "JOB1";
  r.from = Date{2026, 1, 1};
  r.to = Date{2026, 1, 31};
  struct Case {
    bool rekap;
    std::vector<std::string> body;
  };
  // The summary sums pieces per job and item, drops D001 whose +10 and −10 cancel, and values
  // pieces × HARGA4 100 (36 × 100 = 3,600). The detail keeps every row, numbered from 1 within
  // each job and ordered by date, so LHP01 on the 6th comes before LHP02.
  const Case cases[] = {
      {true,
       {" 1 JOB11     B001       WAFER COKLAT                 6    1.00       100.00           600",
        " 1 JOB12     A001       BISKUIT KELAPA              36    3.00       100.00         3,600"}},
      {false,
       {" 1 06-01-2026 JOB11     LHP01      B001       WAFER COKLAT                 6    1.00       100.00           600",
        " 2 06-01-2026 JOB11     LHP03      D001       DODOL                       10    1.00       100.00         1,000",
        " 3 06-01-2026 JOB11     LHP04      D001       DODOL                      -10   -1.00       100.00        -1,000",
        " 1 06-01-2026 JOB12     LHP01      A001       BISKUIT KELAPA              24    2.00       100.00         2,400",
        " 2 07-01-2026 JOB12     LHP02      A001       BISKUIT KELAPA              12    1.00       100.00         1,200"}},
  };
  for (const Case& c : cases) {
    r.rekap = c.rekap;
    reports::MemorySink sink;
    jobReceiptsReport(r, jobReceipts(r), sink);
    const std::vector<std::string> lines = text(sink.pages);
    ASSERT_EQ(lines.size(), 5 + c.body.size() + 2);
    EXPECT_EQ(lines[0], std::string(c.rekap ? "REKAP" : "DETAIL") + " HASIL PRODUKSI JOB : JOB1");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end() - 2), c.body);
    // Both forms end with the same totals: 6 + 36 = 42 pieces and 600 + 3,600 = 4,200.
    EXPECT_EQ(lines.back().substr(lines.back().size() - 37), "42" + std::string(30, ' ') + "4,200") << lines.back();
  }
}
