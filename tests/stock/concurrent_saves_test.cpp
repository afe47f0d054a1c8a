// Several workstations (processes) saving and correcting documents and
// moving the same items at the same moment, on one data directory: every
// balance and item total must end as the ledger says, with no balance
// record created twice.
#include <gtest/gtest.h>

#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "store/stock/movement_save.h"
#include "store/stock/stock.h"
#include "support/processes.h"

namespace bjadi::test {
namespace {

constexpr int kWorkstations = 4;
constexpr int kDocuments = 6;
const char* const kItems[] = {"A100", "B200", "C300"};

// One workstation's work: new documents over the shared items (some pairs
// have no balance record yet), each corrected once with a line removed and
// saved again with it back, and balance moves that cancel out.
void workstation(StockData& data, int id) {
  data.openWorkAreas();
  for (int d = 0; d < kDocuments; ++d) {
    const std::string number = "W" + std::to_string(id) + "-" + std::to_string(d);
    const std::string to = "T" + std::to_string(d % 2);
    std::vector<store::MovementLine> lines;
    for (const char* item : kItems) lines.push_back(outLine(item, 1 + (id + d) % 3));
    store::MovementDocument out = transfer(number, lines);
    out.checkAvailability = false;
    store::saveMovement(out);
    std::vector<store::MovementLine> received;
    for (const char* item : kItems) received.push_back(inLine(item, 1 + (id + d) % 3, to));
    store::saveMovement(transfer(number, received, false));

    store::MovementDocument fewer = transfer(number, {outLine("A100", 2), outLine("B200", 1)});
    fewer.checkAvailability = false;
    store::saveMovement(fewer);
    store::saveMovement(out);

    store::UPDATESTOCK("G01", "C300", 5, 0);
    store::UPDATESTOCK("G01", "C300", 0, 5);
  }
  data.closeWorkAreas();
}

TEST(ConcurrentSavesTest, BalancesAndItemTotalsFollowTheLedger) {
  StockData data;
  for (const char* item : kItems) data.addItem(item, 1000);
  data.addBalance("G01", "A100", 1000);
  data.addBalance("G01", "B200", 1000);
  data.addBalance("G01", "C300", 1000);
  data.append(data.period(), "KSTOCK",
              {{"FORM", std::string("SALDO")}, {"INVOICE", std::string("AWAL")}, {"KODE", std::string("A100")},
               {"GUDANG", std::string("G01")}, {"TANGGAL", Date{2026, 1, 1}}, {"MASUK", 1000.0}});
  for (const char* item : {"B200", "C300"})
    data.append(data.period(), "KSTOCK",
                {{"FORM", std::string("SALDO")}, {"INVOICE", std::string("AWAL")}, {"KODE", std::string(item)},
                 {"GUDANG", std::string("G01")}, {"TANGGAL", Date{2026, 1, 1}}, {"MASUK", 1000.0}});
  ASSERT_TRUE(store::checkStockConsistency(data.root()).empty());

  const std::vector<int> codes = bjadi::testing::runProcesses(kWorkstations, [&](int id) {
    workstation(data, id);
    return 0;
  });
  for (int code : codes) EXPECT_EQ(code, 0);

  const auto problems = store::checkStockConsistency(data.root());
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
  for (const char* item : kItems)
    for (const char* to : {"T0", "T1"}) EXPECT_EQ(data.balanceRecords(to, item), 1) << item << " " << to;
  // Every document ends as its last save: all items out of G01.
  double out = 0;
  for (int id = 0; id < kWorkstations; ++id)
    for (int d = 0; d < kDocuments; ++d) out += 3 * (1 + (id + d) % 3);
  EXPECT_EQ(*data.itemTotal("A100") + *data.itemTotal("B200") + *data.itemTotal("C300"), 3000);
  EXPECT_EQ(*data.balance("G01", "A100") + *data.balance("G01", "B200") + *data.balance("G01", "C300"),
            3000 - out);
}

}  // namespace
}  // namespace bjadi::test
