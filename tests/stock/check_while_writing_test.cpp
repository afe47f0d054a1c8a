// bjadi-admin check run while several workstations save and correct
// documents on the same data directory: what it sees half-written it looks
// at again under the locks, so it reports no damage that is not there.
#include <gtest/gtest.h>
#include <signal.h>

#include "stock_fixture.h"
#include "store/access.h"
#include "store/run_command.h"
#include "store/stock/movement_save.h"
#include "support/processes.h"

namespace bjadi::test {
namespace {

const char* const kItems[] = {"A100", "B200", "C300"};

// Saves and corrects documents until it is stopped; it ends on its own only
// on an error.
int workstation(StockData& data, int id) {
  data.openWorkAreas();
  for (int d = 0;; ++d) {
    const std::string number = "W" + std::to_string(id) + "-" + std::to_string(d);
    std::vector<store::MovementLine> lines;
    for (const char* item : kItems) lines.push_back(outLine(item, 1 + d % 3));
    store::MovementDocument doc = transfer(number, lines);
    doc.checkAvailability = false;
    store::saveMovement(doc);
    store::MovementDocument fewer = transfer(number, {outLine("B200", 2)});
    fewer.checkAvailability = false;
    store::saveMovement(fewer);
  }
}

TEST(CheckWhileWriting, ReportsNoFalseDamage) {
  StockData data;
  for (const char* item : kItems) data.addOpeningStock("G01", item, 100000);
  std::vector<pid_t> writers;
  for (int id = 0; id < 3; ++id) {
    const pid_t pid = bjadi::testing::startProcess([&data, id] { return workstation(data, id); });
    ASSERT_GE(pid, 0);
    writers.push_back(pid);
  }
  const std::string command =
      bjadi::testing::buildProgram("bjadi-admin") + " check " + bjadi::testing::quoted(data.root());
  for (int run = 0; run < 3; ++run) {
    const auto r = bjadi::testing::runCommand(command);
    EXPECT_EQ(r.exitCode, 0) << "run " << run << ":\n" << r.output;
  }
  for (pid_t pid : writers) {
    kill(pid, SIGTERM);
    EXPECT_EQ(bjadi::testing::waitProcess(pid), -1) << "a workstation stopped on its own (an error)";
  }
}

}  // namespace
}  // namespace bjadi::test
