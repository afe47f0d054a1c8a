/*
 * Checks the production receipt reports against a small ledger built in memory. The Ledger fixture
 * writes an operator, two items and a set of PROD+ ledger rows; receiptRows then gathers the rows
 * a ReceiptsRequest selects, and receiptsReport prints them into a MemorySink whose page lines are
 * compared whole or at fixed positions. The last test feeds header records to the late-entry
 * report through the store's search path instead.
 */
#include <gtest/gtest.h>

#include "production/late_entries.h"
#include "production/receipts_report.h"
#include "stock_fixture.h"
#include "store/access.h"

using namespace bjadi;
using namespace bjadi::production;

namespace {

// Items count 12 pieces to a box and 6 to a pack and are priced 1000. B001's two rows, 5 and -5,
// net to 0. The February row, the MTSAG row and the BATAL row must not reach January's PROD+
// figures, so A001 totals 30 + 12 = 42.
struct Ledger {
  test::StockData data;
  Ledger() {
    data.createRootTable("TRANSAK");
    data.append(data.root(), "TRANSAK", {{"NIK", std::string("6001")}, {"NAMA", std::string("DWI LESTARI")}});
    auto item = [&](const char* kode, const char* nama) {
      data.append(data.root(), "MASTBRJ",
                  {{"KODE", std::string(kode)}, {"NAMA", std::string(nama)}, {"SATUAN", std::string("PCS")},
                   {"DOS", 12.0}, {"PAK", 6.0}, {"HARGA4", 1000.0}});
    };
    item("A001", "BISKUIT KELAPA");
    item("B001", "WAFER COKLAT");
    auto row = [&](const char* form, const char* number, const char* kode, const char* gudang, const Date& d,
                   double masuk) {
      data.append(data.period(), "KSTOCK",
                  {{"FORM", std::string(form)}, {"INVOICE", std::string(number)}, {"KODE", std::string(kode)},
                   {"GUDANG", std::string(gudang)}, {"TANGGAL", d}, {"MASUK", masuk}, {"AUDIT", Date{2026, 1, 9}}});
    };
    row("PROD+", "LHP0000001", "A001", "G01", Date{2026, 1, 5}, 30);
    row("PROD+", "LHP0000002", "A001", "G02", Date{2026, 1, 6}, 12);
    row("PROD+", "LHP0000002", "B001", "G01", Date{2026, 1, 6}, 5);   // added up to 0 below
    row("PROD+", "LHP0000003", "B001", "G01", Date{2026, 1, 7}, -5);
    row("PROD+", "LHP0000004", "A001", "G01", Date{2026, 2, 1}, 99);  // after the period
    row("MTSAG", "MTS0000001", "A001", "G01", Date{2026, 1, 5}, 7);   // not a production receipt
    // A cancelled receipt holds no stock and is left out.
    data.append(data.period(), "KSTOCK",
                {{"FORM", std::string("PROD+")}, {"INVOICE", std::string("LHP0000005")}, {"KODE", std::string("A001")},
                 {"GUDANG", std::string("G01")}, {"TANGGAL", Date{2026, 1, 8}}, {"MASUK", 50.0}, {"BATAL", true}});
    // Only LHP0000001 gets a header with operator 6001, the note whose detail line shows DWI
    // LESTARI as its enterer.
    data.append(data.period(), "INVOICE",
                {{"FORM", std::string("PROD+")}, {"INVOICE", std::string("LHP0000001")},
                 {"OPERATOR", std::string("6001")}});
    data.openWorkAreas();
    // The operator table is opened with its index only after the other work areas. A failed open
    // throws, so the test stops in setup rather than printing a report without it.
    if (!store::BUKAFILE("TRANSAK", false, 5, "TRANSAK")) throw std::runtime_error("TRANSAK");
    store::db().current().attachIndex("Transak");
  }
  // Runs the row query and the report for one request and flattens every page into its printed
  // lines, so page breaks do not affect the comparisons.
  std::vector<std::string> lines(const ReceiptsRequest& r) {
    reports::MemorySink sink;
    receiptsReport(r, receiptRows(r), sink);
    std::vector<std::string> out;
    for (const auto& page : sink.pages)
      for (const auto& l : page) out.push_back(l.lap);
    return out;
  }
};

// Always covers January 2026. An empty gudang takes every warehouse and leaves the title's "gudang
// : " blank.
ReceiptsRequest request(bool rekap, bool values, const char* gudang = "") {
  ReceiptsRequest r;
  r.from = Date{2026, 1, 1};
  r.to = Date{2026, 1, 31};
  r.rekap = rekap;
  r.values = values;
  r.gudang = gudang;
  return r;
}

}  // namespace

TEST(ReceiptsReport, TheSummaryAddsUpEachItemAndLeavesOutWhatComesToNothing) {
  Ledger l;
  const std::vector<std::string> lines = l.lines(request(true, true));
  const std::string rule(116, '=');
  // 42 pieces make 42 / 12 = 3 boxes with 6 left, which is 1 pack; the value is 42 x 1000 =
  // 42,000.00. B001, netting to 0, gets no line at all.
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "REKAP HASIL PRODUKSI (gudang : )",
                       "TANGGAL : 01-01-2026 s/d 31-01-2026",
                       rule,
                       "No.  KODE       NAMA                 SATUAN   QUANTITY      =BOX      =PAK  /BOX  /PAK "
                       "HARGA(Rp.)        NILAI (Rp.)",
                       rule,
                       "   1 A001       BISKUIT KELAPA       PCS            42         3         1    12     6   "
                       "1,000.00          42,000.00",
                       rule,
                       "                                   ** J u m l a h **           3         1"
                       "                                 42,000.00"}));
  // One warehouse only.
  const std::vector<std::string> g02 = l.lines(request(true, true, "G02"));
  // Index 5 is the first item line, after the title, the period, a rule, the column header and
  // another rule. Only the G02 row of 12 counts there: 1 box and no pack.
  ASSERT_GE(g02.size(), 6u);
  EXPECT_NE(g02[5].find("  12         1         0"), std::string::npos) << g02[5];
}

TEST(ReceiptsReport, TheWarehouseDepartmentSeesWhoEnteredEachNoteInsteadOfValues) {
  Ledger l;
  const std::vector<std::string> lines = l.lines(request(false, false));
  ASSERT_GE(lines.size(), 11u);
  EXPECT_EQ(lines[0], "PERINCIAN HASIL PRODUKSI (gudang : )");
  EXPECT_EQ(lines[3], "No.  KODE       NAMA                 SATUAN NOMOR HP   TANGGAL      QUANTITY      =BOX      "
                      "=PAK  /Box  /Pak Tg. Input  Penginput           ");
  // Without values the detail shows the AUDIT date as the input date and the operator's name. 30
  // pieces are 2 boxes (24) plus 6, which is 1 pack.
  EXPECT_EQ(lines[5], "   1 A001       BISKUIT KELAPA       PCS    LHP0000001 05-01-2026         30         2         1"
                      "    12     6 09-01-2026 DWI LESTARI         ");
  EXPECT_EQ(lines[7], std::string(140, '-'));
  // The item subtotal repeats the summary's figures: 42 pieces, 3 boxes, 1 pack.
  EXPECT_EQ(lines[8], std::string(31, ' ') + "A001           ** J u m l a h **           42         3         1");
  EXPECT_EQ(lines[lines.size() - 1],
            std::string(58, ' ') + "**  T O T A L **           3         1");
}

TEST(LateEntries, NotesEnteredAfterTheirDateWithTheDaysBetween) {
  test::StockData data;
  data.createRootTable("TRANSAK");
  data.createPeriodTable("STOCKIP");
  data.append(data.root(), "TRANSAK", {{"NIK", std::string("6001")}, {"NAMA", std::string("DWI LESTARI")}});
  auto header = [&](const char* form, const char* number, const Date& d, const Date& audit) {
    data.append(data.period(), "STOCKIP",
                {{"FORM", std::string(form)}, {"INVOICE", std::string(number)}, {"TANGGAL", d}, {"AUDIT", audit},
                 {"OPERATOR", std::string("6001")}});
  };
  // Only this note is expected on the report line checked below: audited 09-01 for a note dated
  // 05-01, so 4 days between.
  header("PROD+", "LHP0000001", Date{2026, 1, 5}, Date{2026, 1, 9});   // four days late
  header("PROD+", "LHP0000002", Date{2026, 1, 6}, Date{2026, 1, 6});   // on the day
  header("MTSAG", "MTS0000001", Date{2026, 1, 6}, Date{2026, 1, 20});  // not a production note
  header("PROD+", "LHP0000003", Date{2026, 2, 2}, Date{2026, 2, 9});   // after the period
  data.openWorkAreas();
  // The work areas are closed and the search path is set to root and then period, so
  // openLateEntryTables has to open its tables by itself.
  store::db().closeAll();
  store::db().setSearchPath({data.root(), data.period()});
  ASSERT_TRUE(openLateEntryTables());
  LateEntriesRequest r;
  r.from = Date{2026, 1, 1};
  r.to = Date{2026, 1, 31};
  reports::MemorySink sink;
  lateEntriesReport(r, lateEntries(r), sink);
  ASSERT_EQ(sink.pages.size(), 1u);
  const auto& page = sink.pages[0];
  ASSERT_EQ(page.size(), 7u);
  EXPECT_EQ(page[1].lap, "LHP : Tanggal 20260101 s/d 31-01-2026");
  EXPECT_EQ(page[5].lap, "   1 LHP0000001  05-01-2026 09-01-2026    4 6001       DWI LESTARI         ");
}
