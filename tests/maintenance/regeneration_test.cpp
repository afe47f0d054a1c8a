// Regeneration sets balances and item totals to what the ledger says, by
// the rule the consistency check compares against.
#include "regeneration_fixture.h"

namespace bjadi::test {
namespace {

// One ledger scenario for A100 in G01, with the balance it must end at.
struct RuleCase {
  const char* name;
  std::vector<store::FieldList> ledger;
  double expected;  // balance of A100 in G01 afterwards
};

// Every case starts from a balance of 999 that the ledger does not support.
TEST(RegenerationRules, EachKindOfLedgerRowCountsAsTheCheckCountsIt) {
  // Takes the row by value and returns a copy with one more field appended, leaving ledgerRow's
  // defaults untouched.
  auto with = [](store::FieldList row, std::string field, store::FieldValue v) {
    row.push_back({field, v});
    return row;
  };
  // Expected values: 100 − 30 = 70. JUALP, being listed in setup, is skipped, leaving 100. A row
  // with BATAL set is skipped (100). PRODR takes C_QTY 12 rather than KELUAR 5, giving 88. Rows
  // with no date or no form are removed (100). A ledger holding only excluded rows gives 0.
  const std::vector<RuleCase> cases = {
      {"in and out", {ledgerRow("SALDO", "A100", "G01", 100, 0), ledgerRow("MTSAG", "A100", "G01", 0, 30)}, 70},
      {"excluded kind skipped", {ledgerRow("SALDO", "A100", "G01", 100, 0), ledgerRow("JUALP", "A100", "G01", 0, 30)}, 100},
      {"cancelled row skipped",
       {ledgerRow("SALDO", "A100", "G01", 100, 0), with(ledgerRow("MTSAG", "A100", "G01", 0, 30), "BATAL", true)}, 100},
      {"damaged goods count C_QTY, not KELUAR",
       {ledgerRow("SALDO", "A100", "G01", 100, 0), with(ledgerRow("PRODR", "A100", "G01", 0, 5), "C_QTY", 12.0)}, 88},
      {"row without date deleted", {ledgerRow("SALDO", "A100", "G01", 100, 0), ledgerRow("MTSAG", "A100", "G01", 0, 30, Date{})}, 100},
      {"row without form deleted", {ledgerRow("SALDO", "A100", "G01", 100, 0), ledgerRow("", "A100", "G01", 0, 30)}, 100},
      {"only excluded rows: zero", {ledgerRow("JUALP", "A100", "G01", 50, 0)}, 0},
  };
  // Each case starts in a fresh fixture, so no ledger rows or balances carry over between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StockData data;
    // This setup row, padded to ten characters, is what marks JUALP as an excluded kind.
    data.addSetupRow("JUALP     ");
    data.addItem("A100", 999);
    data.addBalance("G01", "A100", 999);
    appendRows(data.period(), "KSTOCK", c.ledger);
    const auto result = regenerate(data);
    ASSERT_TRUE(result.done);
    EXPECT_EQ(data.balance("G01", "A100"), c.expected);
    EXPECT_EQ(data.itemTotal("A100"), c.expected);
    // After regeneration, the consistency check must report nothing, which shows it counts rows by
    // the same rule.
    EXPECT_EQ(joined(store::checkStockConsistency(data.root())), "");
  }
}

// SJ1's header is unprinted, so its 7 is held back. SJ2 is printed (CETAK true), so its 50 is not.
// The 3 on return IM1 is also held back, giving 100 − 7 − 3 = 90.
TEST(RegenerationRules, PendingDraftsAndImaginaryReturnsHoldStockBack) {
  StockData data;
  for (const char* t : {"DFT_SJ1", "DFT_SJ2", "IMGNR_1", "IMGNR_2"}) data.createRootTable(t);
  data.addItem("A100", 0);
  appendRows(data.period(), "KSTOCK", {ledgerRow("SALDO", "A100", "G01", 100, 0)});
  appendRows(data.root(), "DFT_SJ1", {{{"INVOICE", std::string("SJ1")}},
                                      {{"INVOICE", std::string("SJ2")}, {"CETAK", true}}});
  appendRows(data.root(), "DFT_SJ2",
             {{{"INVOICE", std::string("SJ1")}, {"KODE", std::string("A100")}, {"GUDANG", std::string("G01")}, {"KELUAR", 7.0}},
              {{"INVOICE", std::string("SJ2")}, {"KODE", std::string("A100")}, {"GUDANG", std::string("G01")}, {"KELUAR", 50.0}}});
  appendRows(data.root(), "IMGNR_1", {{{"NOMOR", std::string("IM1")}, {"CETAK", true}}});
  appendRows(data.root(), "IMGNR_2",
             {{{"NOMOR", std::string("IM1")}, {"KODE", std::string("A100")}, {"GUDANG", std::string("G01")}, {"QTY", 3.0}}});
  ASSERT_TRUE(regenerate(data).done);
  EXPECT_EQ(data.balance("G01", "A100"), 90);  // 100 - unprinted draft 7 - unapproved return 3
  EXPECT_EQ(joined(store::checkStockConsistency(data.root())), "");
}

// Balances damaged on purpose: a wrong quantity, a missing balance record,
// the balance of an item whose ledger rows are gone, a second record for one
// pair, and an item total that follows none of them.
TEST(Regeneration, MendsDamagedBalancesSoTheCheckPasses) {
  StockData data;
  for (const char* item : {"A100", "B200", "C300", "D400"}) data.addItem(item, 5);
  appendRows(data.period(), "KSTOCK",
             {ledgerRow("SALDO", "A100", "G01", 100, 0), ledgerRow("MTSAG", "A100", "G01", 0, 10),
              ledgerRow("MTSGD", "A100", "G02", 10, 0), ledgerRow("SALDO", "B200", "G01", 40, 0),
              ledgerRow("SALDO", "D400", "G01", 8, 0)});
  data.addBalance("G01", "A100", 95);  // wrong
  data.addBalance("G02", "A100", 10);
  // B200 in G01: no balance record
  data.addBalance("G01", "C300", 60);  // no ledger rows at all
  data.addBalance("G01", "D400", 5);
  data.addBalance("G01", "D400", 3);  // a second record
  // The damaged state must fail the check first, so the later pass proves that regeneration mended
  // it.
  ASSERT_NE(joined(store::checkStockConsistency(data.root())), "");

  const auto result = regenerate(data);
  ASSERT_TRUE(result.done);
  // A100 ends at 100 − 10 = 90 in G01 and 10 in G02, so its item total is 100. C300 has no ledger
  // rows and drops to 0. D400's two records collapse into one holding 8.
  EXPECT_EQ(data.balance("G01", "A100"), 90);
  EXPECT_EQ(data.balance("G01", "B200"), 40);
  EXPECT_EQ(data.balance("G01", "C300"), 0);
  EXPECT_EQ(data.balance("G01", "D400"), 8);
  EXPECT_EQ(data.balanceRecords("G01", "D400"), 1);
  EXPECT_EQ(data.itemTotal("A100"), 100);
  EXPECT_EQ(data.itemTotal("C300"), 0);
  EXPECT_EQ(joined(store::checkStockConsistency(data.root())), "");
  const std::string changes = joined(result.changes);
  EXPECT_NE(changes.find("KODE A100 GUDANG G01: JUMLAH 95 -> 90"), std::string::npos) << changes;
  EXPECT_NE(changes.find("KODE B200 GUDANG G01: balance record added, JUMLAH 40"), std::string::npos) << changes;
  EXPECT_NE(changes.find("second balance record removed"), std::string::npos) << changes;

  // The rebuilt indexes find the added record; a second run changes nothing.
  data.openWorkAreas();
  dbf::Area& stock = store::db().select("Stock");
  // The seek key is GUDANG padded to its field width followed by KODE. Finding B200 shows the
  // rebuilt index covers the appended record.
  EXPECT_TRUE(stock.seek(store::padToField(stock, "GUDANG", "G01") + "B200"));
  data.closeWorkAreas();
  EXPECT_EQ(joined(regenerate(data).changes), "");
}

TEST(Regeneration, TouchesOnlyTheItemsOfItsScope) {
  StockData data;
  for (const char* item : {"A100", "B200", "B250", "C300"}) {
    data.addItem(item, 1);
    data.addBalance("G01", item, 1);
    appendRows(data.period(), "KSTOCK", {ledgerRow("SALDO", item, "G01", 9, 0)});
  }
  maintenance::ItemScope scope;
  // B250 is included even though it sorts after "B2", so the upper bound takes in codes that begin
  // with it. A100 and C300, and their item totals, stay at 1.
  scope.from = "B";
  scope.to = "B2";
  ASSERT_TRUE(regenerate(data, scope).done);
  EXPECT_EQ(data.balance("G01", "A100"), 1);
  EXPECT_EQ(data.balance("G01", "B200"), 9);
  EXPECT_EQ(data.balance("G01", "B250"), 9);
  EXPECT_EQ(data.balance("G01", "C300"), 1);
  EXPECT_EQ(data.itemTotal("B250"), 9);
  EXPECT_EQ(data.itemTotal("C300"), 1);

  maintenance::ItemScope oneWarehouse;  // "Stock Baru": existing records only
  oneWarehouse.prefix = "A1";
  oneWarehouse.warehousePrefix = "G02";
  oneWarehouse.existingOnly = true;
  // With existingOnly set, the new G02 ledger row for A100 creates no balance record. G01 lies
  // outside the warehouse scope, so its balance stays at 1.
  appendRows(data.period(), "KSTOCK", {ledgerRow("SALDO", "A100", "G02", 4, 0)});
  ASSERT_TRUE(regenerate(data, oneWarehouse).done);
  EXPECT_EQ(data.balanceRecords("G02", "A100"), 0);
  EXPECT_EQ(data.balance("G01", "A100"), 1);
}

}  // namespace
}  // namespace bjadi::test
