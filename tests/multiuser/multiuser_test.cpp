// Several processes on one data directory, each with its own work areas, as
// several workstations would be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "store/access.h"
#include "store/catalogue.h"
#include "store/open_wait_ui.h"
#include "store/run_command.h"
#include "store/scratch_dir.h"
#include "store/table_files.h"
#include "support/processes.h"

using namespace bjadi;
using namespace bjadi::store;
namespace fs = std::filesystem;

namespace {

// One byte at a time between parent and child.
struct Channel {
  // A pipe: fds[0] is the read end and fds[1] the write end. It is made before the fork, so parent
  // and child share it; each instance is used in one direction only.
  int fds[2] = {-1, -1};
  Channel() { EXPECT_EQ(pipe(fds), 0); }
  ~Channel() {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  void send(char c) { EXPECT_EQ(write(fds[1], &c, 1), 1); }
  char receive() {
    char c = 0;
    // Blocks until a byte arrives, and returns '\0' if the read gets no byte.
    return read(fds[0], &c, 1) == 1 ? c : '\0';
  }
};

// Runs body in a child process; its exit code is 0 when body returns true.
pid_t spawn(const std::function<bool()>& body) {
  // The lambda captures a copy of body, so the child runs its own copy.
  return bjadi::testing::startProcess([body] { return body() ? 0 : 1; });
}

int exitCodeOf(pid_t pid) { return bjadi::testing::waitProcess(pid); }

class MultiUser : public ::testing::Test {
 protected:
  void SetUp() override {
    // Closes whatever an earlier test left open, then roots the tables in this test's scratch
    // directory with an empty search path.
    db().closeAll();
    db().setStartDirectory(dir.path());
    db().setSearchPath({});
    ledger = &familyTable(Family::Ledger, 'P');
    createCatalogueTable(dir.path(), *ledger);
  }
  void TearDown() override {
    db().closeAll();
    setOpenWaitUi(nullptr);
  }

  // Opens the ledger the way every writer does: index 2 first, then the rest.
  void openLedger() {
    ASSERT_TRUE(BUKAFILE(ledger->name, false, 5, familyAlias(Family::Ledger)));
    auto files = familyIndexes(Family::Ledger, 'P');
    db().current().attachIndex(files[1]);
    for (size_t i = 0; i < files.size(); ++i)
      if (i != 1) db().current().attachIndex(files[i]);
  }

  bjadi::testing::ScratchDir dir;
  const TableDef* ledger = nullptr;
};

TEST_F(MultiUser, RecordLocksExcludeEachOther) {
  openLedger();
  // Each appended record is unlocked at once, and the table is closed, so the child finds records
  // 1–3 free.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(APP_REC());
    db().current().unlock();
  }
  db().closeAll();

  Channel toParent, toChild;
  // The child holds record 2 until 'R' arrives, then releases it and reports 'U'. That fixes the
  // moments the parent's lock attempts are made.
  pid_t child = spawn([&] {
    openLedger();
    db().current().go(2);
    if (!db().current().lockRecord()) return false;
    toParent.send('L');
    toChild.receive();
    db().current().unlock();
    toParent.send('U');
    toChild.receive();
    return true;
  });
  ASSERT_EQ(toParent.receive(), 'L');
  openLedger();
  auto& a = db().current();
  a.go(2);
  // Record 2 is held by the child, while record 3 is free.
  EXPECT_FALSE(a.lockRecord());
  a.go(3);
  EXPECT_TRUE(a.lockRecord());
  toChild.send('R');
  ASSERT_EQ(toParent.receive(), 'U');
  a.go(2);
  EXPECT_TRUE(a.lockRecord());
  toChild.send('E');
  EXPECT_EQ(exitCodeOf(child), 0);
}

struct ReleasingUi : OpenWaitUi {
  std::function<void()> onFirstWait;
  int waits = 0, messages = 0;
  void saveScreen() override {}
  void restoreScreen() override {}
  void showRetryMessage(const std::string&) override { ++messages; }
  int waitKey(double) override {
    // Only the first wait runs onFirstWait. Every wait returns key 0.
    if (waits++ == 0) onFirstWait();
    return 0;
  }
};

TEST_F(MultiUser, SharedOpenWaitsForAnExclusiveHolder) {
  Channel toParent, toChild;
  pid_t child = spawn([&] {
    if (!BUKAFILE(ledger->name, true)) return false;
    toParent.send('X');
    toChild.receive();
    db().closeAll();
    return true;
  });
  ASSERT_EQ(toParent.receive(), 'X');
  ReleasingUi ui;
  // Releases the holder and reaps it during the first wait, so the retry that follows succeeds:
  // one message and one wait.
  ui.onFirstWait = [&] {
    toChild.send('R');
    exitCodeOf(child);  // the holder has closed the table and ended
  };
  setOpenWaitUi(&ui);
  EXPECT_TRUE(BUKAFILE(ledger->name, false));
  EXPECT_EQ(ui.messages, 1);
  EXPECT_EQ(ui.waits, 1);
}

TEST_F(MultiUser, ConcurrentAppendsWithAllLedgerIndexesLoseAndDuplicateNothing) {
  // Four writers × 150 rows = 600 rows, each with a distinct INVOICE "W<w>-<i>".
  constexpr int kWriters = 4, kRowsEach = 150;
  std::vector<pid_t> writers;
  for (int w = 0; w < kWriters; ++w)
    writers.push_back(spawn([&, w] {
      openLedger();
      auto& a = db().current();
      for (int i = 0; i < kRowsEach; ++i) {
        APP_REC();
        a.replace("FORM", "MTSAG");
        a.replace("INVOICE", "W" + std::to_string(w) + "-" + std::to_string(i));
        a.replace("URUTAN", "  1");
        a.replace("KODE", "K" + std::to_string(i % 13));
        a.replace("GUDANG", "G0" + std::to_string(w));
        // A day of 1 + i % 28 stays within 1–28, which is valid in every month.
        a.replace("TANGGAL", Date{2026, 1 + i % 12, 1 + i % 28});
        a.replace("MASUK", i + 1);
        a.unlock();
      }
      return true;
    }));
  for (pid_t p : writers) EXPECT_EQ(exitCodeOf(p), 0);

  openLedger();
  auto& a = db().current();
  ASSERT_EQ(a.recCount(), uint32_t(kWriters * kRowsEach));
  std::map<std::string, int> seen;
  for (uint32_t r = 1; r <= a.recCount(); ++r) {
    a.go(r);
    ++seen[a.str("INVOICE")];
  }
  EXPECT_EQ(seen.size(), size_t(kWriters * kRowsEach));
  for (const auto& [invoice, count] : seen) EXPECT_EQ(count, 1) << invoice;
  // The last row of the last writer, found by a prefix seek on form + number.
  a.setOrder(1);  // the ledger's index 2, attached first
  // FORM "MTSAG" plus INVOICE "W3-149" is the last row of writer 3.
  EXPECT_TRUE(a.seek("MTSAGW3-149"));
  db().closeAll();

  // After the table is closed, the admin tool's file check must end with code 0; its output is
  // printed if it does not.
  auto check = bjadi::testing::runCommand(bjadi::testing::buildProgram("bjadi-admin") + " check --files-only " +
                                          bjadi::testing::quoted(dir.path()));
  EXPECT_EQ(check.exitCode, 0) << check.output;
}

}  // namespace
