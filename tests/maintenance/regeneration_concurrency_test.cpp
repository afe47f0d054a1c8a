// Regeneration while another workstation saves transfers, and a
// regeneration killed half way.
#include <signal.h>

#include <chrono>
#include <optional>
#include <set>
#include <thread>

#include "regeneration_fixture.h"
#include "store/stock/movement_save.h"
#include "support/processes.h"

namespace bjadi::test {
namespace {

TEST(RegenerationConcurrency, TransfersSavedMeanwhileAreCountedOnce) {
  constexpr int kTransfers = 40;
  StockData data;
  data.addItem("A100", 1000);
  data.addBalance("G01", "A100", 1000);
  appendRows(data.period(), "KSTOCK", {ledgerRow("SALDO", "A100", "G01", 1000, 0)});
  store::db().closeAll();

  const pid_t saver = bjadi::testing::startProcess([&] {
    int rc = 0;
    // A workstation that opens its tables for each transfer, as a screen does.
    for (int i = 0; i < kTransfers; ++i) {
      data.openWorkAreas();
      store::MovementDocument doc = transfer("T" + std::to_string(i), {outLine("A100", 1), inLine("A100", 0)});
      doc.lines = {outLine("A100", 1), store::MovementLine{}};
      if (!store::saveMovement(doc)) rc = 1;
      data.closeWorkAreas();
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return rc;
  });
  int runs = 0;
  std::optional<int> code;
  for (; !code; ++runs) {
    ASSERT_TRUE(regenerate(data).done);
    code = bjadi::testing::pollProcess(saver);
  }
  EXPECT_EQ(code, 0);
  EXPECT_GE(runs, 1);
  ASSERT_TRUE(regenerate(data).done);
  EXPECT_EQ(data.balance("G01", "A100"), 1000 - kTransfers);
  EXPECT_EQ(data.itemTotal("A100"), 1000 - kTransfers);
  EXPECT_EQ(joined(store::checkStockConsistency(data.root())), "");
}

// Killed at different moments, the regeneration leaves each balance either
// as it was or as the ledger says, and running it again finishes the job.
TEST(RegenerationConcurrency, KilledHalfWayLeavesOldOrNewAndARerunFinishes) {
  constexpr int kItems = 1500;
  for (int delayMs : {1, 15, 60}) {
    SCOPED_TRACE(delayMs);
    StockData data;
    std::vector<store::FieldList> items, balances, ledger;
    for (int i = 0; i < kItems; ++i) {
      const std::string kode = "K" + std::to_string(10000 + i);
      items.push_back({{"KODE", kode}, {"JUMLAH", 1.0}});
      if (i % 10 != 0) balances.push_back({{"KODE", kode}, {"GUDANG", std::string("G01")}, {"JUMLAH", 1.0}});
      ledger.push_back(ledgerRow("SALDO", kode, "G01", 5, 0));
    }
    appendRows(data.root(), "MASTBRJ", items);
    appendRows(data.period(), "STOCK", balances);
    appendRows(data.period(), "KSTOCK", ledger);
    store::db().closeAll();

    const pid_t child = bjadi::testing::startProcess([&] {
      regenerate(data);
      return 0;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    bjadi::testing::killProcess(child, SIGKILL);

    {
      dbf::Session s;
      s.use(store::fileInDir(data.period(), "STOCK", ".dbf").string(), false, "S");
      dbf::Area& a = s.current();
      for (a.goTop(); !a.eof(); a.skip()) {
        // A record the killed run was still appending may hold nothing yet.
        const double v = a.num("JUMLAH");
        const bool appended = a.recno() > balances.size();
        EXPECT_TRUE(v == 5 || v == (appended ? 0 : 1)) << a.str("KODE") << " holds " << v;
      }
    }
    ASSERT_TRUE(regenerate(data).done);
    EXPECT_EQ(joined(store::checkStockConsistency(data.root())), "");
    EXPECT_EQ(data.balanceRecords("G01", "K10000"), 1);
    EXPECT_EQ(data.balance("G01", "K10010"), 5);
  }
}

}  // namespace
}  // namespace bjadi::test
