// Saving and re-saving movement documents: the ledger rows, the balances and
// item totals, the availability check and the reuse of deleted rows.
#include <gtest/gtest.h>

#include "base/dates.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/movement_save.h"

namespace bjadi::test {
namespace {

// Every test starts with today set to 2026-01-20, items A100 and B200 with totals of 100 and 50,
// matching balances in G01, and the work areas open.
class MovementSaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The AUDIT date written on ledger rows comes from this date, not from the document date of
    // 2026-01-15.
    base::setToday(Date{2026, 1, 20});
    data.addItem("A100", 100);
    data.addItem("B200", 50);
    data.addBalance("G01", "A100", 100);
    data.addBalance("G01", "B200", 50);
    data.openWorkAreas();
  }
  // Puts the date back to its default so later suites do not see it.
  void TearDown() override { base::setToday({}); }

  // New documents (empty number) always get PST-0000042 from the number supplier, and any refusal
  // message lands in refusals, which is cleared first.
  std::optional<std::string> save(store::MovementDocument doc) {
    refusals.clear();
    auto result = store::saveMovement(std::move(doc), {[this](const std::string& m) { refusals.push_back(m); },
                                                       [] { return std::string("PST-0000042"); }});
    // Whatever happens, the save must leave the shared session's deleted filter on, as
    // openWorkAreas set it.
    EXPECT_TRUE(store::db().deletedFilter());
    return result;
  }

  StockData data;
  std::vector<std::string> refusals;
};

TEST_F(MovementSaveTest, NewOutgoingDocumentThenCorrection) {
  ASSERT_EQ(save(transfer("", {outLine("A100", 10)})), "PST-0000042");
  auto rows = data.ledger("MTSAG", "PST-0000042");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].keluar, 10);
  // The sequence number is right-aligned in three characters.
  EXPECT_EQ(rows[0].urutan, "  1");
  EXPECT_EQ(data.balance("G01", "A100"), 90);
  EXPECT_EQ(data.itemTotal("A100"), 90);
  EXPECT_EQ(data.headerRecords("MTSAG", "PST-0000042"), 1);

  // The stored row's 10 is given back before the new 7 is taken: 90 + 10 - 7 = 93, reusing the
  // same record.
  ASSERT_TRUE(save(transfer("PST-0000042", {outLine("A100", 7)})));
  auto corrected = data.ledger("MTSAG", "PST-0000042");
  ASSERT_EQ(corrected.size(), 1u);
  EXPECT_EQ(corrected[0].recno, rows[0].recno);
  EXPECT_EQ(corrected[0].keluar, 7);
  EXPECT_EQ(data.balance("G01", "A100"), 93);
  EXPECT_EQ(data.itemTotal("A100"), 93);
  EXPECT_EQ(data.headerRecords("MTSAG", "PST-0000042"), 1);

  // Reads the stored ledger row directly: AUDIT is the SetUp date, and KTR begins with the text
  // set in rowFields.
  dbf::Area& kartu = store::db().select("Kartu");
  kartu.go(rows[0].recno);
  EXPECT_EQ(kartu.date("AUDIT"), (Date{2026, 1, 20}));
  EXPECT_EQ(kartu.str("KTR").substr(0, 13), "MUTASI GUDANG");
}

TEST_F(MovementSaveTest, RemovedLineIsDeletedAndReusedWhenAddedBack) {
  ASSERT_TRUE(save(transfer("D1", {outLine("A100", 10), outLine("B200", 5)})));
  const auto first = data.ledger("MTSAG", "D1");
  ASSERT_EQ(first.size(), 2u);

  ASSERT_TRUE(save(transfer("D1", {outLine("A100", 10)})));
  auto removed = data.ledger("MTSAG", "D1");
  // A removed line's row stays in the ledger but is marked deleted, and its 5 are given back: 45 +
  // 5 = 50.
  ASSERT_EQ(removed.size(), 2u);
  EXPECT_FALSE(removed[0].deleted);
  EXPECT_TRUE(removed[1].deleted);
  EXPECT_EQ(data.balance("G01", "B200"), 50);
  EXPECT_EQ(data.itemTotal("B200"), 50);

  // Saving it again without change takes nothing back twice.
  ASSERT_TRUE(save(transfer("D1", {outLine("A100", 10)})));
  EXPECT_EQ(data.balance("G01", "B200"), 50);

  // Adding B200 back revives the deleted record with 4 out, 50 - 4 = 46, while A100 stays at 90
  // through all four saves.
  ASSERT_TRUE(save(transfer("D1", {outLine("A100", 10), outLine("B200", 4)})));
  auto back = data.ledger("MTSAG", "D1");
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].recno, first[1].recno);
  EXPECT_FALSE(back[1].deleted);
  EXPECT_EQ(back[1].keluar, 4);
  EXPECT_EQ(data.balance("G01", "B200"), 46);
  EXPECT_EQ(data.balance("G01", "A100"), 90);
  EXPECT_EQ(data.itemTotal("B200"), 46);
}

TEST_F(MovementSaveTest, CompletedLastLineIsSavedAndEmptyLinesAreNot) {
  store::MovementDocument doc = transfer("D2", {outLine("A100", 3)});
  // Replaces the blank entry row with a filled line, so it is saved as the second row.
  doc.lines.back() = outLine("B200", 2);  // F10 while the last line is filled in
  ASSERT_TRUE(save(doc));
  const auto rows = data.ledger("MTSAG", "D2");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].urutan, "  2");
  EXPECT_EQ(data.balance("G01", "B200"), 48);
}

TEST_F(MovementSaveTest, IncomingDocumentCreatesTheReceivingBalance) {
  // Passing false makes the transfer incoming, and there is no G09 balance yet; the save creates
  // it with 6 and raises the item total to 100 + 6 = 106.
  ASSERT_TRUE(save(transfer("D3", {inLine("A100", 6, "G09")}, false)));
  EXPECT_EQ(data.balance("G09", "A100"), 6);
  EXPECT_EQ(data.itemTotal("A100"), 106);
  EXPECT_EQ(data.ledger("MTSGD", "D3").at(0).masuk, 6);
}

struct AvailabilityCase {
  const char* name;
  std::vector<double> pieces;  // lines of item A100 (balance 100)
  // A non-empty key is added as a SETUP row before the save.
  const char* exemptKey;       // SETUP row, "" for none
  bool saved;
};

class AvailabilityTest : public MovementSaveTest, public ::testing::WithParamInterface<AvailabilityCase> {};

TEST_P(AvailabilityTest, RefusalLeavesEverythingUnchanged) {
  const AvailabilityCase& c = GetParam();
  // The key is tested by its first character, so "" adds nothing.
  if (*c.exemptKey) data.addSetupRow(c.exemptKey);
  std::vector<store::MovementLine> lines;
  for (double p : c.pieces) lines.push_back(outLine("A100", p));
  const auto saved = save(transfer("", lines));
  double total = 0;
  for (double p : c.pieces) total += p;
  if (c.saved) {
    EXPECT_TRUE(saved);
    EXPECT_TRUE(refusals.empty());
    EXPECT_EQ(data.balance("G01", "A100"), 100 - total);
  } else {
    EXPECT_FALSE(saved);
    // A refusal comes as exactly one message, and nothing is written: not the balance, the total,
    // a ledger row or a header.
    EXPECT_EQ(refusals, std::vector<std::string>{"Sisa stock barang A100 minus...."});
    EXPECT_EQ(data.balance("G01", "A100"), 100);
    EXPECT_EQ(data.itemTotal("A100"), 100);
    EXPECT_TRUE(data.ledger("MTSAG", "PST-0000042").empty());
    EXPECT_EQ(data.headerRecords("MTSAG", "PST-0000042"), 0);
  }
}

// The lines are added up against the balance of 100: 60 and 41 are refused although each fits
// alone, while 60 and 40 fit; a SETUP row "A1" lets 101 through for A100, but "A" does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, AvailabilityTest,
    ::testing::Values(AvailabilityCase{"AllStock", {100}, "", true},
                      AvailabilityCase{"OneTooMany", {101}, "", false},
                      AvailabilityCase{"TwoLinesShareTheBalance", {60, 41}, "", false},
                      AvailabilityCase{"TwoLinesWithinTheBalance", {60, 40}, "", true},
                      AvailabilityCase{"ExemptByPrefix", {101}, "A1", true},
                      AvailabilityCase{"OneLetterPrefixDoesNotExempt", {101}, "A", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovementSaveTest, CorrectionMayTakeWhatTheDocumentAlreadyTookOut) {
  ASSERT_TRUE(save(transfer("D4", {outLine("A100", 100)})));
  EXPECT_EQ(data.balance("G01", "A100"), 0);
  // 0 on hand, but the stored row gave back 100 first: 90 fits.
  ASSERT_TRUE(save(transfer("D4", {outLine("A100", 90)})));
  EXPECT_EQ(data.balance("G01", "A100"), 10);
  // Now 10 on hand plus the stored 90 gives 100 available, fewer than 101, so the save is refused
  // and the balance stays 10.
  EXPECT_FALSE(save(transfer("D4", {outLine("A100", 101)})));
  EXPECT_EQ(data.balance("G01", "A100"), 10);
}

TEST_F(MovementSaveTest, NewDocumentWithoutNumberWritesNothing) {
  store::MovementDocument doc = transfer("", {outLine("A100", 1)});
  // Without the callbacks there is no number supplier, so a document with no number is not saved
  // and nothing is written.
  EXPECT_FALSE(store::saveMovement(doc, {}));
  EXPECT_EQ(data.balance("G01", "A100"), 100);
}

}  // namespace
}  // namespace bjadi::test
