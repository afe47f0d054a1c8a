// The book, variance and adjustment rules over real tables, as a table of
// cases, and the snapshot and tag storage rules.
#include <map>

#include "count_fixture.h"
#include "counting/adjustment.h"
#include "counting/snapshot.h"
#include "counting/tag_store.h"
#include "counting/variance.h"
#include "store/stock/consistency_check.h"
#include "store/stock/stock.h"

namespace bjadi::counting::test {
namespace {

// One case for item A in G1 with an opening 40 on the 1st. The fields book, adjustment and balance
// hold the expected results.
struct Case {
  const char* name;
  std::vector<std::pair<Date, double>> movements;  // besides the opening 40 on the 1st
  std::vector<double> tags;                         // counted in G1, one tag each
  std::vector<std::pair<Date, double>> drafts;      // unprinted drafts out of G1
  double book;                                      // book at the count date
  double adjustment;                                // the STOP row (0: none)
  double balance;                                   // afterwards
};

// Lets gtest print a case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Dates on either side of the count date, the 20th.
const Date kBefore{2026, 5, 10}, kAfter{2026, 5, 22};

// A worked case, "movements after the count date carry forward": the +7 on the 22nd falls outside
// the book, so the book is 40; 38 counted gives -2, and the balance ends at 40 + 7 - 2 = 45. In
// the draft-after case the count equals the book, so no row is written, and the draft's 3 still
// lowers the balance to 37.
const Case kCases[] = {
    {"counted above book", {}, {45}, {}, 40, 5, 45},
    {"counted below book", {}, {30}, {}, 40, -10, 30},
    {"counted equal to book", {}, {40}, {}, 40, 0, 40},
    {"never counted is written off", {}, {}, {}, 40, -40, 0},
    {"counted in two tags", {}, {25, 20}, {}, 40, 5, 45},
    {"movements after the count date carry forward", {{kAfter, 7}}, {38}, {}, 40, -2, 45},
    {"movements before the count date are book", {{kBefore, -5}}, {35}, {}, 35, 0, 35},
    {"an unprinted draft up to the date lowers the book", {}, {36}, {{kBefore, 4}}, 36, 0, 36},
    {"an unprinted draft after the date lowers the new balance", {}, {40}, {{kAfter, 3}}, 40, 0, 37},
};

class AdjustmentRules : public CountData, public ::testing::WithParamInterface<Case> {};

// Runs the adjustment at the count date as operator 1001, for one warehouse or, with an empty
// filter, for all of them. It then closes everything so the fixture can read the files.
AdjustmentResult adjust(const std::string& gudang = "") {
  EXPECT_TRUE(openCountTables(CountUse::Adjustment, ' '));
  AdjustmentRequest q;
  q.date = kCountDate;
  q.gudang = gudang;
  q.operatorNik = "1001";
  const AdjustmentResult r = runAdjustment(q);
  store::db().closeAll();
  return r;
}

TEST_P(AdjustmentRules, BookVarianceAndAdjustment) {
  const Case& c = GetParam();
  item("A");
  movement("A", "G1", {2026, 5, 1}, 40);
  for (const auto& [date, qty] : c.movements) movement("A", "G1", date, qty, "MTSAG");
  int n = 0;
  // With one-digit n the tag numbers are ten characters, 0000000001 and so on.
  for (double qty : c.tags) tag("000000000" + std::to_string(++n), "A", "G1", qty);
  for (const auto& [date, qty] : c.drafts) draft("SJ" + date.dtos(), "A", "G1", date, qty);

  // The variance is taken before the adjustment. Only A in G1 exists, so there is exactly one row.
  ASSERT_TRUE(openCountTables(CountUse::Variance, ' '));
  VarianceRequest vq;
  vq.perWarehouse = true;
  vq.date = kCountDate;
  const auto rows = collectVariance(vq);
  store::db().closeAll();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].book, c.book);
  double counted = 0;
  for (double t : c.tags) counted += t;
  EXPECT_EQ(rows[0].counted, counted);

  // A STOP row is written only when the count differs from the book.
  const AdjustmentResult first = adjust();
  const auto written = adjustmentRows();
  if (c.adjustment == 0) {
    EXPECT_TRUE(written.empty());
  } else {
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].masuk, c.adjustment);
    EXPECT_EQ(written[0].invoice, "STOP20260520");
    EXPECT_EQ(first.rows, 1);
  }
  EXPECT_EQ(balance("A", "G1"), c.balance);
  EXPECT_EQ(store::checkStockConsistency(dir), std::vector<std::string>{});

  // A second run on the same date writes nothing and leaves the balance alone.
  const AdjustmentResult second = adjust();
  EXPECT_EQ(second.rows, 0);
  EXPECT_EQ(adjustmentRows().size(), written.size());
  EXPECT_EQ(balance("A", "G1"), c.balance);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdjustmentRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                           // Each character that is not a letter or digit becomes '_', so "counted
                           // above book" becomes counted_above_book.
                           std::string n = info.param.name;
                           for (char& ch : n)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

using Adjustment = CountData;

// Filtered to G1: A counted 41 against 40 gets +1. B has no balance and is counted on a blank
// warehouse, yet it still gets a +6 row. A in G2 stays at 10. One INVOICE header is written, and
// the date is recorded in SETUP as dd-mm-yyyy.
TEST_F(Adjustment, RecordsTheDateAndOneHeaderAndKeepsOutsideTheFilter) {
  item("A");
  item("B");
  movement("A", "G1", {2026, 5, 1}, 40);
  movement("A", "G2", {2026, 5, 1}, 10);
  tag("0000000001", "A", "G1", 41);
  tag("0000000002", "B", "    ", 6);  // an item without any balance: counted on a blank warehouse
  adjust("G1");
  auto rows = adjustmentRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].kode, "A");
  EXPECT_EQ(rows[0].masuk, 1);
  EXPECT_EQ(rows[1].kode, "B");
  EXPECT_EQ(rows[1].gudang, "");
  EXPECT_EQ(balance("A", "G2"), 10);  // outside the warehouse filter
  EXPECT_EQ(balance("B", ""), 6);
  int headers = 0;
  eachRecord("INVOICE", [&](dbf::Area& a) { headers += base::trim(a.str("INVOICE")) == "STOP20260520"; });
  EXPECT_EQ(headers, 1);
  std::string adjustmentDate;
  eachRecord("SETUP", [&](dbf::Area& a) {
    if (base::trim(a.str("SETUP")) == "ADJUSTMENT") adjustmentDate = base::trim(a.str("KET"));
  });
  EXPECT_EQ(adjustmentDate, "20-05-2026");
  EXPECT_EQ(store::checkStockConsistency(dir), std::vector<std::string>{});
}

// A balance that had drifted from the ledger ends at the count (plus what
// moved after it); a run over every warehouse is first shown which balances
// it sets to 0, writing nothing.
TEST_F(Adjustment, SetsTheCountedQuantityWhateverTheBalanceHeld) {
  // In G1 the balance is 40 + 7 + 9959 drift = 10006. The preview writes nothing and reports that
  // A's 10 in G2, which has no tag, would be set to 0. The run then sets G1 to the count 45 plus
  // the 7 moved after the date, 52, whatever the drift.
  item("A");
  movement("A", "G1", {2026, 5, 1}, 40);
  movement("A", "G1", kAfter, 7, "MTSAG");
  movement("A", "G2", {2026, 5, 1}, 10);
  withStockAreas([&] { store::UPDATESTOCK("G1", "A", 0, 9959); });  // drift: no ledger row
  tag("0000000001", "A", "G1", 45);

  ASSERT_TRUE(openCountTables(CountUse::Adjustment, ' '));
  AdjustmentRequest q;
  q.date = kCountDate;
  q.operatorNik = "1001";
  const AdjustmentResult preview = previewAdjustment(q);
  store::db().closeAll();
  EXPECT_EQ(preview.zeroed, (std::map<std::string, int>{{"G2", 1}}));
  EXPECT_EQ(zeroedText(preview), "1 di G2");
  EXPECT_EQ(balance("A", "G1"), 10006);
  EXPECT_TRUE(adjustmentRows().empty());

  adjust();
  EXPECT_EQ(balance("A", "G1"), 52);
  EXPECT_EQ(balance("A", "G2"), 0);
  EXPECT_EQ(store::checkStockConsistency(dir), std::vector<std::string>{});
}

TEST_F(Adjustment, GlobalVarianceAddsEveryWarehouse) {
  item("A");
  movement("A", "G1", {2026, 5, 1}, 40);
  movement("A", "G2", {2026, 5, 1}, 10);
  tag("0000000001", "A", "G1", 41);
  tag("0000000002", "A", "G2", 12);
  ASSERT_TRUE(openCountTables(CountUse::Variance, ' '));
  VarianceRequest q;
  q.date = kCountDate;
  const auto rows = collectVariance(q);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].book, 50);
  EXPECT_EQ(rows[0].counted, 53);
  reports::MemorySink sink;
  const int width = varianceReport(q, rows, productGroups(), sink);
  EXPECT_EQ(width, 161);
  ASSERT_EQ(sink.pages.size(), 1u);
  const std::string body = sink.pages[0][8].lap;  // after the headings and the group title
  EXPECT_EQ(body.size(), 161u) << body;
  EXPECT_NE(body.find("BARANG A"), std::string::npos);
}

using Snapshot = CountData;

// A/G1: 40 at the date (the 5 on the 22nd is excluded) minus the draft's 4 gives 36. A/G2: 10
// minus the 2 in IMGNR_2 gives 8. B nets 3 - 3 = 0 and gets no record. Both runs report 2, and
// STO_OP holds no deleted or doubled records.
TEST_F(Snapshot, OneRecordPerPairWithBookStockAndNoDoublingWhenRunAgain) {
  item("A");
  item("B");
  movement("A", "G1", {2026, 5, 1}, 40);
  movement("A", "G1", kAfter, 5, "MTSAG");  // after the snapshot date
  movement("A", "G2", {2026, 5, 1}, 10);
  movement("B", "G1", {2026, 5, 1}, 3);
  movement("B", "G1", kBefore, -3, "MTSAG");  // zero book: no record
  draft("SJ1", "A", "G1", kBefore, 4);
  add("IMGNR_1", {{"NOMOR", std::string("IM1")}, {"TANGGAL", kBefore}});
  add("IMGNR_2", {{"NOMOR", std::string("IM1")}, {"KODE", std::string("A")}, {"GUDANG", std::string("G2")},
                  {"QTY", 2.0}});
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(openCountTables(CountUse::Snapshot, ' '));
    EXPECT_EQ(PROSESREKAP(kCountDate), 2);
    store::db().closeAll();
  }
  std::map<std::string, double> snap;
  eachRecord("STO_OP", [&](dbf::Area& a) {
    EXPECT_FALSE(a.deleted());
    snap[base::trim(a.str("KODE")) + "/" + base::trim(a.str("GUDANG"))] = a.num("JUMLAH");
  });
  EXPECT_EQ(snap, (std::map<std::string, double>{{"A/G1", 36}, {"A/G2", 8}}));
}

using Tags = CountData;

TEST_F(Tags, RefusalsAndPairingWithStoredRecords) {
  item("A");
  movement("A", "G1", {2026, 5, 1}, 40);
  // A negative figure is refused unless the second argument is true; 1e10 is refused and
  // 999,999,999 is accepted.
  EXPECT_NE(figureProblem(-1), "");
  EXPECT_EQ(figureProblem(-1, true), "");
  EXPECT_NE(figureProblem(1e10), "");
  EXPECT_EQ(figureProblem(999'999'999), "");
  ASSERT_TRUE(openCountTables(CountUse::TagEntry, ' '));
  const std::vector<TagLine> wrongWarehouse = {{"A", "G1", "R1", 0, 0, 0, 5}, {"A", "G9", "R1", 0, 0, 0, 5}};
  auto refused = firstRefusedLine("0000000001", wrongWarehouse);
  ASSERT_TRUE(refused);
  // The refused line is reported by its 1-based position, here the second line, the one on G9.
  EXPECT_EQ(refused->message, "Tag 0000000001; Kode : A urutan ke  2; digudang G9 tidak ada");
  const std::vector<TagLine> negative = {{"A", "G1", "R1", 0, 0, 0, -5}};
  EXPECT_TRUE(firstRefusedLine("0000000001", negative));
  EXPECT_FALSE(firstRefusedLine("0000000001", negative, true));

  std::vector<TagLine> lines = {{"A", "G1", "R1", 1, 0, 0, 12}, {"A", "G1", "R2", 0, 0, 3, 3}, {"A", "G1", "R3", 0, 0, 0, 1}};
  {
    // As the tag screen's save holds it.
    store::SaveJournal journal(store::db().select("MASTBRJ").path().parent_path());
    storeTag(journal, "0000000001", kCountDate, lines, "1001");
    EXPECT_TRUE(tagExists("0000000001"));
    EXPECT_EQ(loadTag("0000000001").lines.size(), 3u);
    storeTag(journal, "0000000001", kCountDate, {lines[0]}, "1001");
    EXPECT_EQ(loadTag("0000000001").lines.size(), 1u);
    storeTag(journal, "0000000001", kCountDate, lines, "1001");
  }
  const StoredTag back = loadTag("0000000001");
  ASSERT_EQ(back.lines.size(), 3u);
  EXPECT_EQ(base::trim(back.lines[2].lokasi), "R3");
  EXPECT_EQ(back.tanggal, kCountDate);
  store::db().closeAll();
  int all = 0;
  eachRecord("TAG_O", [&](dbf::Area&) { ++all; });
  EXPECT_EQ(all, 3);  // the deleted records were reused
  // A ten-digit number is incremented. A number that is not all digits starts again at 0000000001.
  EXPECT_EQ(nextTagNumber("0000000041"), "0000000042");
  EXPECT_EQ(nextTagNumber("SJ-0001"), "0000000001");
}

}  // namespace
}  // namespace bjadi::counting::test
