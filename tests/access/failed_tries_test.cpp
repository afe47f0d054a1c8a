// The tally of wrong passwords: its waits, and several workstations counting
// the wrong tries of one operator at once in a real SETUP table.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "access/failed_tries.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace fs = std::filesystem;
using namespace bjadi;
using namespace bjadi::access;

TEST(FailedTries, EachFurtherTryWaitsLonger) {
  struct Case {
    int failures;
    long long stampedAgo;  // seconds before now
    long long left;
  } cases[] = {
      {0, 0, 0},    {2, 0, 0},    {3, 0, 2},       {4, 0, 4},     {5, 1, 7},
      {12, 0, 900}, {40, 0, 900}, {3, 5, 0},       // the wait is over
      {5, -3600, 8},  // stamped by a clock an hour ahead: never more than the wait
  };
  const long long now = 1'800'000'000;
  for (const auto& c : cases)
    EXPECT_EQ(secondsLeft(c.failures, now - c.stampedAgo, now), c.left) << c.failures << " " << c.stampedAgo;
}

namespace {

class FailedTriesTable : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bjadi-failed-tries-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    store::createCatalogueTable(dir, *store::findTable("SETUP"));
  }
  void TearDown() override { fs::remove_all(dir); }

  // The SETUP table with its index, in a session of its own (a workstation).
  dbf::Area& open(dbf::Session& s) {
    EXPECT_EQ(s.use((dir / "SETUP.dbf").string(), false, "SETUP"), dbf::Session::OpenStatus::Opened);
    s.current().attachIndex((dir / "setup.ntx").string());
    return s.current();
  }
  fs::path dir;
};

}  // namespace

TEST_F(FailedTriesTable, CountedPerOperatorAndEndedByTheRightPassword) {
  dbf::Session s;
  dbf::Area& setup = open(s);
  // Two NIKs sharing their first nine characters share a key, not a tally.
  noteFailedTry(setup, "123456789A", 100);
  noteFailedTry(setup, "123456789A", 160);
  noteFailedTry(setup, "123456789B", 130);
  EXPECT_EQ(failedTries(setup, "123456789A").count, 2);
  EXPECT_EQ(failedTries(setup, "123456789A").last, 160);
  EXPECT_EQ(failedTries(setup, "123456789B").count, 1);
  EXPECT_EQ(failedTries(setup, "1001").count, 0);
  clearFailedTries(setup, "123456789A");
  EXPECT_EQ(failedTries(setup, "123456789A").count, 0);
  EXPECT_EQ(failedTries(setup, "123456789B").count, 1);
}

TEST_F(FailedTriesTable, WorkstationsTryingAtOnceLoseNoCount) {
  constexpr int kWorkstations = 4, kTries = 15;
  std::vector<pid_t> children;
  for (int w = 0; w < kWorkstations; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dbf::Session s;
      dbf::Area& setup = open(s);
      // The first wrong try of all makes the row: every workstation may.
      for (int i = 0; i < kTries; ++i) noteFailedTry(setup, "2001", 1000 + i);
      s.closeAll();
      _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  dbf::Session s;
  dbf::Area& setup = open(s);
  EXPECT_EQ(failedTries(setup, "2001").count, kWorkstations * kTries);
  clearFailedTries(setup, "2001");
  EXPECT_EQ(failedTries(setup, "2001").count, 0);
}
