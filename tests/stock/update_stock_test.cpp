// The balance routines on real tables: balances and item totals, the
// negative-stock exemption, the goods-not-loaded counter, the delivery date.
#include <gtest/gtest.h>

#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/stock.h"
#include "store/stock/stock_kinds.h"

namespace bjadi::test {
namespace {

// Each test gets a fresh StockData installation and adds only the rows it needs.
class UpdateStockTest : public ::testing::Test {
 protected:
  StockData data;
};

// G02 starts at 20, and UPDATESTOCK with 8 and 3 leaves 15, so the third argument is taken away
// and the fourth added (20 - 8 + 3 = 15). The item total goes 50 - 8 + 3 = 45, and G01 stays at
// 30. The alias check shows that the routine leaves "Kartu" selected.
TEST_F(UpdateStockTest, ChangesBalanceAndItemTotalAndKeepsTheCurrentArea) {
  data.addItem("A100", 50);
  data.addBalance("G01", "A100", 30);
  data.addBalance("G02", "A100", 20);
  data.openWorkAreas();
  store::db().select("Kartu");
  store::UPDATESTOCK("G02", "A100", 8, 3);
  EXPECT_STRCASEEQ(store::db().current().alias().c_str(), "Kartu");
  data.closeWorkAreas();
  EXPECT_EQ(data.balance("G02", "A100"), 15);
  EXPECT_EQ(data.balance("G01", "A100"), 30);
  EXPECT_EQ(data.itemTotal("A100"), 45);
}

// The first call creates the record with 10 - 3 = 7 and the second finds it and takes away 2,
// giving 5. A record count of 1 shows that the second call appends no duplicate.
TEST_F(UpdateStockTest, MissingBalanceIsCreatedWithInMinusOut) {
  data.addItem("NEW1", 0);
  data.openWorkAreas();
  store::UPDATESTOCK("G03", "NEW1", 3, 10);
  store::UPDATESTOCK("G03", "NEW1", 2, 0);
  data.closeWorkAreas();
  EXPECT_EQ(data.balanceRecords("G03", "NEW1"), 1);
  EXPECT_EQ(data.balance("G03", "NEW1"), 5);
  EXPECT_EQ(data.itemTotal("NEW1"), 5);
}

// Without a MASTBRJ row the balance still becomes 4, but no item total appears: the total step is
// skipped, not treated as an error.
TEST_F(UpdateStockTest, MissingMasterRecordIsSkipped) {
  data.openWorkAreas();
  store::UPDATESTOCK("G01", "NOMASTER", 0, 4);
  data.closeWorkAreas();
  EXPECT_EQ(data.balance("G01", "NOMASTER"), 4);
  EXPECT_EQ(data.itemTotal("NOMASTER"), std::nullopt);
}

// "AB" must not match "ABC" as a prefix. ABC keeps 7 and a total of 0, while AB gets a new balance
// of 2.
TEST_F(UpdateStockTest, ItemCodesMatchOverTheirWholeWidth) {
  data.addItem("AB", 0);
  data.addItem("ABC", 0);
  data.addBalance("G01", "ABC", 7);
  data.openWorkAreas();
  store::UPDATESTOCK("G01", "AB", 0, 2);
  data.closeWorkAreas();
  EXPECT_EQ(data.balance("G01", "ABC"), 7);
  EXPECT_EQ(data.balance("G01", "AB"), 2);
  EXPECT_EQ(data.itemTotal("ABC"), 0);
  EXPECT_EQ(data.itemTotal("AB"), 2);
}

struct ExemptionCase {
  const char* setupKey;  // "" = no row
  bool exempt;
};

// Parameterised; each case builds its own StockData inside the test body.
class LolosTest : public ::testing::TestWithParam<ExemptionCase> {};

TEST_P(LolosTest, ItemCodeOrPrefixOfTwoOrMoreCharacters) {
  StockData data;
  if (*GetParam().setupKey) data.addSetupRow(GetParam().setupKey);
  data.openWorkAreas();
  // The padded and the unpadded code must give the same answer.
  EXPECT_EQ(store::LOLOS("ABC123    "), GetParam().exempt);
  EXPECT_EQ(store::LOLOS("ABC123"), GetParam().exempt);
}

// "A" is a single character, so it does not exempt. "AB", "ABC1" and "ABC123" are prefixes of two
// or more characters or the whole code, so they exempt. "ABC1234" is longer than the code and
// "ABD" differs, so neither exempts.
INSTANTIATE_TEST_SUITE_P(Keys, LolosTest,
                         ::testing::Values(ExemptionCase{"", false}, ExemptionCase{"A", false},
                                           ExemptionCase{"AB", true}, ExemptionCase{"ABC1", true},
                                           ExemptionCase{"ABC123", true}, ExemptionCase{"ABC1234", false},
                                           ExemptionCase{"ABD", false}));

// Only a SETUP row whose key is the five-character form code counts. "AB123456" carries characters
// past its first five, so "AB123" is not excluded, and a blank code never is.
TEST_F(UpdateStockTest, ExcludedKindsAreFormCodesFollowedByFiveBlanks) {
  data.addSetupRow("JUALP");
  data.addSetupRow("AB123456");
  data.openWorkAreas();
  EXPECT_TRUE(store::isExcludedKind("JUALP"));
  EXPECT_FALSE(store::isExcludedKind("JUAL+"));
  EXPECT_FALSE(store::isExcludedKind("AB123"));
  EXPECT_FALSE(store::isExcludedKind("     "));
}

// REALISASI starts at 2 and becomes 6 after UPDATEEXPED7 with 1 and 5, traced as 2 - 1 + 5. The
// KIRIM date lands on the INVOICE header of SJ-01.
TEST_F(UpdateStockTest, Exped7RealisedQuantityAndDeliveryDate) {
  data.append(data.root(), "EXPED7", {{"NOMOR", std::string("0000000001")}, {"INVOICE", std::string("SJ-01")},
                                      {"KODE", std::string("A100")}, {"REALISASI", 2.0}});
  data.append(data.period(), "INVOICE", {{"FORM", std::string("JUAL+")}, {"INVOICE", std::string("SJ-01")}});
  data.openWorkAreas();
  store::db().select("MASTBRJ");
  store::UPDATEEXPED7("SJ-01", "A100", 1, 5);
  store::UPDATEEXPED7("SJ-01", "B200", 1, 5);  // no such line: nothing happens
  store::UPDATETANGGALKIRIM("SJ-01", Date{2026, 2, 3});
  // An unknown invoice changes nothing and must not throw, or the test would fail here.
  store::UPDATETANGGALKIRIM("SJ-99", Date{2026, 2, 3});
  // Like UPDATESTOCK, these routines leave the previously selected area current.
  EXPECT_STRCASEEQ(store::db().current().alias().c_str(), "MASTBRJ");

  dbf::Area& exped = store::db().select("EXPED7");
  exped.goTop();
  EXPECT_EQ(exped.num("REALISASI"), 6);
  // A record count of 1 shows that the call for the missing line appended no EXPED7 row.
  EXPECT_EQ(exped.recCount(), 1u);
  dbf::Area& headers = store::db().select("Invoice");
  headers.goTop();
  EXPECT_EQ(headers.date("KIRIM"), (Date{2026, 2, 3}));
}

}  // namespace
}  // namespace bjadi::test
