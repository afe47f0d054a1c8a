// Several workstations (processes) on one data directory at once: document
// numbers are never issued twice, and transfers saved at the same time
// leave every balance and item total equal to what the ledger says.

#include <fstream>
#include <set>

#include "movements/transfers.h"
#include "platform/console/keys.h"
#include "store/stock/consistency_check.h"
#include "support/processes.h"
#include "transfer_fixture.h"
#include "entry/numbering.h"

namespace bjadi::movements::test {
namespace {

class Workstations : public TransferData {
 protected:
  // Runs `work` in `n` child processes at once; each gets its index and
  // returns its exit code. True when every child exited with 0.
  bool inParallel(int n, const std::function<int(int)>& work) {
    return bjadi::testing::allSucceeded(bjadi::testing::runProcesses(n, work));
  }
};

TEST_F(Workstations, NeverReceiveTheSameNumber) {
  const int kProcs = 4, kEach = 25;
  ASSERT_TRUE(inParallel(kProcs, [&](int i) {
    std::ofstream out(dir / ("numbers" + std::to_string(i)));
    if (!store::BUKAFILE("SETUP", false, 5, "SETUP")) return 1;
    store::db().current().attachIndex("setup");
    for (int k = 0; k < kEach; ++k) {
      auto n = entry::takeNextNumber(store::db().select("SETUP"), "");
      if (!n) return 1;
      out << *n << "\n";
    }
    return 0;
  }));
  std::set<std::string> seen;
  for (int i = 0; i < kProcs; ++i) {
    std::ifstream in(dir / ("numbers" + std::to_string(i)));
    for (std::string n; std::getline(in, n);) EXPECT_TRUE(seen.insert(n).second) << n << " issued twice";
  }
  EXPECT_EQ(seen.size(), size_t(kProcs * kEach));
  EXPECT_TRUE(seen.count("MTS-P-0000042"));
  EXPECT_TRUE(seen.count("MTS-P-0000141"));
  EXPECT_EQ(base::trim(setupKet("CABANG").substr(29)), "141");
}

TEST_F(Workstations, SavingTransfersAtOnceKeepsBalancesWithTheLedger) {
  const int kProcs = 3, kDocs = 4;
  ASSERT_TRUE(inParallel(kProcs, [&](int) {
    for (int d = 0; d < kDocs; ++d) {
      header("");
      line("A001", 0, 1);
      line("ZZ01", 1, 0);
      save();
    }
    leave();
    MTSAG1();
    return 0;
  }));
  const int docs = kProcs * kDocs;
  EXPECT_EQ(balance("A001", "G1"), 100 - docs * 6);
  EXPECT_EQ(balance("ZZ01", "G1"), 3 - docs);
  EXPECT_EQ(itemTotal("A001"), 120 - docs * 6);
  std::set<std::string> numbers;
  for (const auto& r : ledger("MTSAG")) numbers.insert(r.invoice);
  EXPECT_EQ(numbers.size(), size_t(docs));
  EXPECT_EQ(store::checkStockConsistency(dir), std::vector<std::string>{});
  adjustItemTotal("A001", 1);  // the check does look
  EXPECT_FALSE(store::checkStockConsistency(dir).empty());
}

}  // namespace
}  // namespace bjadi::movements::test
