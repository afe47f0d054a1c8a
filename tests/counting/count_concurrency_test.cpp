// The adjustment while another workstation (a second process) keeps saving
// transfers on the same tables: balances and item totals end equal to the
// ledger.

#include "count_fixture.h"
#include "counting/adjustment.h"
#include "store/stock/consistency_check.h"
#include "store/stock/document_rules.h"
#include "store/stock/movement_save.h"
#include "support/processes.h"
#include "entry/entry_tables.h"

namespace bjadi::counting::test {
namespace {

using AdjustmentRace = CountData;

std::string code(int i) { return "I" + std::to_string(1000 + i); }

// Transfers of every item from G1 to G2, dated alternately before and after
// the count date, each saved as its two sides. One dated on or before the
// count date may be refused once the adjustment has closed it; any other
// refusal fails.
int saveTransfers(int items, int documents) {
  if (!entry::openDocumentTables(' ')) return 1;
  for (int d = 0; d < documents; ++d) {
    const Date date = d % 2 ? Date{2026, 5, 22} : Date{2026, 5, 12};
    for (const auto& [form, gudang, out] : {std::tuple{"MTSAG", "G1", true}, std::tuple{"MTSGD", "G2", false}}) {
      store::MovementDocument doc;
      doc.form = form;
      doc.invoice = "T" + std::to_string(d);
      doc.writeHeader = out;
      doc.header = {{"TANGGAL", date}};
      doc.rowFields = {{"TANGGAL", date}, {"OP", std::string(out ? "M-" : "M+")}};
      doc.lastLineIsEntryRow = false;
      for (int i = d % 3; i < items; i += 3) {
        store::MovementLine l;
        l.kode = code(i);
        l.gudang = gudang;
        (out ? l.keluar : l.masuk) = 1;
        doc.lines.push_back(l);
      }
      std::string refusal;
      store::MovementSaveHooks hooks;
      hooks.refuse = [&](const std::string& why) { refusal = why; };
      if (!store::saveMovement(doc, hooks) && !(refusal == store::BEFORE_ADJUSTMENT && date <= kCountDate)) return 1;
    }
  }
  store::db().closeAll();
  return 0;
}

TEST_F(AdjustmentRace, TransfersSavedMeanwhileKeepBalancesWithTheLedger) {
  const int kItems = 60, kDocuments = 30;
  for (int i = 0; i < kItems; ++i) {
    item(code(i));
    movement(code(i), "G1", {2026, 5, 1}, 100);
    movement(code(i), "G2", {2026, 5, 1}, 20);
    if (i % 2) tag("000000" + std::to_string(1000 + i), code(i), "G1", 90 + i % 7);
  }
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = bjadi::testing::startProcess([&] {
    char c;
    if (read(go[0], &c, 1) != 1) return 1;
    store::db().closeAll();
    return saveTransfers(kItems, kDocuments);
  });
  ASSERT_TRUE(openCountTables(CountUse::Adjustment, ' '));
  AdjustmentRequest q;
  q.date = kCountDate;
  ASSERT_EQ(write(go[1], "x", 1), 1);
  const AdjustmentResult r = runAdjustment(q);
  store::db().closeAll();
  ASSERT_EQ(bjadi::testing::waitProcess(child), 0);
  EXPECT_GT(r.rows, 0);
  EXPECT_EQ(store::checkStockConsistency(dir), std::vector<std::string>{});
}

// A workstation whose screen opened before the adjustment (its run state
// holds no adjustment date) still has a document dated on the count date
// refused: the date is read again under the save lock.
TEST_F(AdjustmentRace, ADocumentDatedOnTheCountDateIsRefusedOnceTheCountIsClosed) {
  item("A");
  movement("A", "G1", {2026, 5, 1}, 40);
  tag("0000000001", "A", "G1", 40);
  ASSERT_TRUE(openCountTables(CountUse::Adjustment, ' '));
  AdjustmentRequest q;
  q.date = kCountDate;
  runAdjustment(q);
  store::db().closeAll();
  ASSERT_TRUE(entry::openDocumentTables(' '));
  for (const auto& [date, saved] : {std::pair{kCountDate, false}, std::pair{Date{2026, 5, 21}, true}}) {
    store::MovementDocument doc;
    doc.form = "MTSAG";
    doc.invoice = "T" + date.dtos();
    doc.header = {{"TANGGAL", date}};
    doc.rowFields = {{"TANGGAL", date}, {"OP", std::string("M-")}};
    doc.lastLineIsEntryRow = false;
    doc.lines = {{"A", "G1", 1, 0, {}, {}}};
    std::string refusal;
    store::MovementSaveHooks hooks;
    hooks.refuse = [&](const std::string& why) { refusal = why; };
    EXPECT_EQ(store::saveMovement(doc, hooks).has_value(), saved) << date.dtos();
    EXPECT_EQ(refusal, saved ? "" : store::BEFORE_ADJUSTMENT) << date.dtos();
  }
  store::db().closeAll();
  EXPECT_EQ(balance("A", "G1"), 39);
}

}  // namespace
}  // namespace bjadi::counting::test
