// Damaged-goods notes: saving takes C_QTY out of the warehouse, a re-edit
// replays the note, the realisation confirms KELUAR once and moves nothing,
// and the check agrees with the balances throughout.
#include <gtest/gtest.h>

#include "movements/npbjr_common.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "store/stock/movement_save.h"
#include "support/processes.h"
#include "entry/line_values.h"

namespace bjadi::test {
namespace {

using namespace movements::npbjr;

// Builds one grid line whose pieces go into both QTY and PCS, with OLDQTY as the quantity the line
// already held; the re-edit below passes 30 as OLDQTY so the save can put those pieces back before
// taking the new ones.
Line noteLine(int n, const std::string& kode, double qty, double oldQty = 0) {
  Line l = blankLine(n);
  entry::setAt(l, KODE, kode);
  entry::setAt(l, QTY, qty);
  entry::setAt(l, PCS, qty);
  entry::setAt(l, OLDQTY, oldQty);
  entry::setAt(l, HARGA, 1500.0);
  return l;
}

Header noteHeader() {
  Header h;
  h.number = "0000000001";
  h.date = {2026, 1, 10};
  h.warehouse = "G01";
  h.note1 = "KEMASAN RUSAK";
  return h;
}

// Adds a blank line numbered after the last one, as the grid's entry row, then saves the note; an
// empty result counts as refused.
std::optional<std::string> saveNote(const Lines& lines) {
  Lines withEntry = lines;
  withEntry.push_back(blankLine(int(lines.size()) + 1));
  return store::saveMovement(noteDocument(noteHeader(), withEntry, "1001", "PST01"));
}

// Joins each problem from the consistency check with a newline, so an empty string means the check
// found none.
std::string problems(const StockData& data) {
  std::string out;
  for (const auto& p : store::checkStockConsistency(data.root())) out += p + "\n";
  return out;
}

class DamagedGoods : public ::testing::Test {
 protected:
  // The opening KSTOCK rows carry MASUK equal to each balance, so the check agrees before any
  // save; the work areas open only after all rows are written.
  void SetUp() override {
    data.addItem("A100", 100);
    data.addItem("B200", 10);
    data.addBalance("G01", "A100", 100);
    data.addBalance("G01", "B200", 10);
    data.addSetupRow("B200      ");  // exempt from the negative-stock check elsewhere
    for (const char* item : {"A100", "B200"})
      data.append(data.period(), "KSTOCK",
                  {{"FORM", std::string("SALDO")}, {"INVOICE", std::string("AWAL")}, {"KODE", std::string(item)},
                   {"GUDANG", std::string("G01")}, {"TANGGAL", Date{2026, 1, 1}},
                   {"MASUK", std::string(item) == "A100" ? 100.0 : 10.0}});
    data.openWorkAreas();
  }
  StockData data;
};

TEST_F(DamagedGoods, SavingTakesTheHandedOverPiecesOutAndReEditingReplays) {
  ASSERT_TRUE(saveNote({noteLine(1, "A100", 30)}));
  EXPECT_EQ(data.balance("G01", "A100"), 70);
  EXPECT_EQ(data.itemTotal("A100"), 70);
  auto rows = data.ledger("PRODR", "0000000001");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].keluar, 0);  // confirmed only at the realisation
  EXPECT_EQ(problems(data), "");

  // 70 after the first save, plus the 30 given back, less the new 20, leaves 80.
  ASSERT_TRUE(saveNote({noteLine(1, "A100", 20, 30)}));
  EXPECT_EQ(data.balance("G01", "A100"), 80);
  EXPECT_EQ(problems(data), "");
}

TEST_F(DamagedGoods, NoExemptionLetsANoteTakeMoreThanTheStock) {
  // 11 pieces against 10 in stock is refused even with B200's setup row, and the refusal leaves
  // the balance and ledger untouched.
  EXPECT_FALSE(saveNote({noteLine(1, "B200", 11)}));
  EXPECT_EQ(data.balance("G01", "B200"), 10);
  EXPECT_TRUE(data.ledger("PRODR", "0000000001").empty());
}

TEST_F(DamagedGoods, RealisationConfirmsOnceAndMovesNothing) {
  // OLDQTY equals QTY on each line, as the lines stand after they have been saved.
  const Lines lines = {noteLine(1, "A100", 30, 30), noteLine(2, "B200", 4, 4)};
  ASSERT_TRUE(saveNote(lines));
  EXPECT_TRUE(realise("0000000001", lines));
  EXPECT_FALSE(realise("0000000001", lines));  // twice in a row: once
  EXPECT_TRUE(isRealised("0000000001"));
  const auto rows = data.ledger("PRODR", "0000000001");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].keluar, 30);
  EXPECT_EQ(rows[1].keluar, 4);
  // 100 − 30 and 10 − 4 come from the save alone, so the realisation left the balances where they
  // were.
  EXPECT_EQ(data.balance("G01", "A100"), 70);
  EXPECT_EQ(data.balance("G01", "B200"), 6);
  EXPECT_EQ(problems(data), "");
}

// The work areas are closed so each process opens its own; a process returns 0 if it realised and
// 3 if refused, so sorted codes of {0, 3} mean one realisation, and KELUAR stays 30 rather than
// 60.
TEST_F(DamagedGoods, TwoWorkstationsRealisingAtOnceRealiseOnce) {
  const Lines lines = {noteLine(1, "A100", 30, 30)};
  ASSERT_TRUE(saveNote(lines));
  data.closeWorkAreas();
  std::vector<int> codes = bjadi::testing::runProcesses(2, [&](int) {
    data.openWorkAreas();
    const int rc = realise("0000000001", lines) ? 0 : 3;
    data.closeWorkAreas();
    return rc;
  });
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<int>{0, 3}));
  EXPECT_EQ(data.ledger("PRODR", "0000000001")[0].keluar, 30);
}

}  // namespace
}  // namespace bjadi::test
