// The year's production per item and month (EVLHP, EVLHP2) from branch P's
// ledger in real tables: which forms count, the month columns, last year up
// to the same day, the groups.
#include <gtest/gtest.h>

#include "production/production_evaluation.h"
#include "stock_fixture.h"
#include "store/access.h"

using namespace bjadi;
using namespace bjadi::production;

namespace {

// Turns a literal into std::string so text fields in the append lists are passed as strings.
std::string str(const char* s) { return s; }

// Builds the root tables STOCKKP and GOLONG, one listed group, two items and a ledger whose rows
// each sit on one side of a rule the evaluation applies: form, date, year or cancel flag.
struct Ledger {
  test::StockData data;
  Ledger() {
    for (const char* t : {"STOCKKP", "GOLONG"}) data.createRootTable(t);
    data.append(data.root(), "GOLONG", {{"KODE", str("BIS")}, {"NAMA", str("BISKUIT")}, {"URUTAN", str("  1")}});
    // DOS 12 and HARGA4 2000 give the report's boxes and values, with values in thousands: 132
    // pieces become 11 boxes and 264.
    item("C001", "BISKUIT C", "BIS", 12, 2000);
    item("C002", "WAFER C", "XYZ", 6, 1000);  // a group GOLONG lacks
    row("C001", "PROD+", {2026, 1, 10}, 120, 0);
    row("C001", "MTSAB", {2026, 3, 5}, 24, 0);
    row("C001", "BPB01", {2026, 3, 6}, 0, 12);   // out: net of the month 12
    // EVLHP2 subtracts this return as well, so its March is 24 − 12 − 6 = 6 instead of EVLHP's 12.
    row("C001", "RETBL", {2026, 3, 7}, 0, 6);    // counted by EVLHP2 only
    row("C001", "JUAL+", {2026, 3, 8}, 0, 48);   // a sale is not production
    row("C001", "PROD+", {2026, 6, 2}, 60, 0);   // after the date
    row("C001", "PROD+", {2025, 1, 20}, 36, 0);  // last year, before the same day
    row("C001", "PROD+", {2025, 5, 20}, 99, 0);  // last year, after the same day
    row("C001", "PROD+", {2024, 12, 31}, 7, 0);  // the year before
    row("C002", "PROD+", {2026, 2, 1}, 30, 0);
    row("C002", "PROD+", {2026, 2, 2}, 5, 0, true);  // cancelled
  }
  void item(const char* kode, const char* nama, const char* group, double dos, double harga4) {
    data.append(data.root(), "MASTBRJ",
                {{"KODE", str(kode)}, {"NAMA", str(nama)}, {"GOLONGAN", str(group)}, {"DOS", dos}, {"HARGA4", harga4}});
  }
  void row(const char* kode, const char* form, const Date& d, double masuk, double keluar, bool batal = false) {
    data.append(data.root(), "STOCKKP",
                {{"FORM", str(form)}, {"INVOICE", str("X")}, {"KODE", str(kode)}, {"GUDANG", str("GD01")}, {"TANGGAL", d},
                 {"MASUK", masuk}, {"KELUAR", keluar}, {"BATAL", batal}});
  }
};

// Every request ends on 15 May 2026. The cases pair lastYear false with output 'B' for EVLHP, and
// true with 'Q' for EVLHP2.
EvaluationRequest request(bool lastYear, char output) {
  EvaluationRequest r;
  r.date = {2026, 5, 15};
  r.lastYear = lastYear;
  r.output = output;
  return r;
}

}  // namespace

TEST(ProductionEvaluation, MonthColumnsThisYearAndLastYearUpToTheSameDay) {
  Ledger l;
  store::db().setSearchPath({l.data.root()});
  ASSERT_TRUE(openEvaluationTables());
  struct Case {
    const char* what;
    EvaluationRequest request;
    std::array<double, 12> c001, c001LastYear;
  };
  // C001's January is the 120 of 10 January; the June row lies past the date. Last year holds only
  // the 36 of 20 January 2025, because 20 May is after 15 May and 2024 is outside the window.
  const Case cases[] = {
      {"EVLHP: production, transfers in and BPB from 1 January to the date", request(false, 'B'),
       {120, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}},
      {"EVLHP2: RETBL too, and last year up to 15 May", request(true, 'Q'),
       {120, 0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {36, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<EvaluationRow> rows = evaluationRows(c.request);
    // Row 0 is C001 and row 1 is C002.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].pieces, c.c001);
    EXPECT_EQ(rows[0].lastYearPieces, c.c001LastYear);
    // C002's February holds 30 rather than 35.
    EXPECT_EQ(rows[1].pieces[1], 30);  // the cancelled row is left out
  }
  // The same day in a year without 29 February falls back to the 28th.
  EXPECT_EQ(sameDayIn(2025, Date{2024, 2, 29}), (Date{2025, 2, 28}));
}

TEST(ProductionEvaluation, PagesGroupTheItemsWithBoxesValuesAndLastYear) {
  Ledger l;
  store::db().setSearchPath({l.data.root()});
  ASSERT_TRUE(openEvaluationTables());
  // Renders one request into a MemorySink and flattens every page's lines into their lap text, in
  // page order.
  auto lines = [](const EvaluationRequest& r) {
    reports::MemorySink sink;
    evaluationReport(r, evaluationRows(r), sink);
    std::vector<std::string> out;
    for (const auto& p : sink.pages)
      for (const auto& x : p) out.push_back(x.lap);
    return out;
  };
  const std::vector<std::string> b = lines(request(false, 'B'));
  ASSERT_EQ(b.size(), 14u);
  EXPECT_EQ(b[0], "EVALUASI HASIL PRODUKSI");
  EXPECT_EQ(b[1], "TANGGAL : 01-01-2026 s/d 15-05-2026   (000)");
  EXPECT_EQ(b[3].substr(41, 48), std::string(9, ' ') + "TOTAL" + std::string(18, ' ') + "JANUARI" + std::string(9, ' '));
  EXPECT_EQ(b[4].substr(41, 24), "         BOX       NILAI");
  EXPECT_EQ(b[6], "GOLONGAN : BIS BISKUIT");
  // C001: 132 pieces = 11 boxes, worth 264 thousand; January 10 boxes, 240.
  EXPECT_EQ(b[7].substr(0, 89), "   1 C001       BISKUIT C                          11         264          10         240");
  // The BIS group total equals C001 alone, since C002 is not in that group.
  EXPECT_EQ(b[8].substr(0, 65), "  Jumlah  BISKUIT                                  11         264");
  EXPECT_EQ(b[9], "GOLONGAN BARU");  // C002's group is not in GOLONG
  // C002 adds 30 pieces / 6 = 5 boxes and 30 × 1000 = 30 thousand, so the grand total is 11 + 5 =
  // 16 boxes and 264 + 30 = 294.
  EXPECT_EQ(b[13].substr(0, 65), "  ** T O T A L **                                  16         294");
  const std::vector<std::string> q = lines(request(true, 'Q'));
  // With lastYear the heading names the compared range in 2025, up to the same 15 May.
  EXPECT_EQ(q[1], "TANGGAL : 01-01-2026 s/d 15-05-2026 dibanding 01-01-2025 s/d 15-05-2025   (000)");
  EXPECT_EQ(q[4].substr(41, 24), "        2026        2025");
  // The Q form shows pieces per year instead of boxes and values: 126 = 120 + 6 this year, 36 last
  // year, then January's 120 and 36.
  EXPECT_EQ(q[7].substr(0, 89), "   1 C001       BISKUIT C                         126          36         120          36");
}
