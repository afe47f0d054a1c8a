// Writers racing each other on memos, locks that must outlive the closing of
// another area, and appenders killed mid-way: what the next opener finds.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>

#include "dbf_fixture.h"

namespace bjadi::dbf::test {
namespace {

class CrashSafetyTest : public DataDir {
 protected:
  static std::vector<Field> noteFields() { return {{"KODE", 'C', 10, 0}, {"CATATAN", 'M', 10, 0}}; }
};

// A text of a few memo blocks that names its writer and record.
std::string noteText(int writer, int i) {
  std::string head = "W" + std::to_string(writer) + "-" + std::to_string(i) + ":";
  return head + std::string(size_t(100 + (writer * 37 + i * 211) % 1400), char('a' + (writer + i) % 26));
}

TEST_F(CrashSafetyTest, MemosWrittenByManyProcessesAtOnceNeverShareBlocks) {
  createTable(dir / "catat.dbf", noteFields());
  constexpr int kWriters = 3, kEach = 60;
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w)
    pids.push_back(startChild([w](Session& s) {
      while (s.use("catat", false) != Session::OpenStatus::Opened) {
      }
      Area& a = s.current();
      for (int i = 0; i < kEach; ++i) {
        while (!a.append()) {
        }
        a.replace("KODE", "W" + std::to_string(w) + "-" + std::to_string(i));
        a.replace("CATATAN", noteText(w, i));
        // A memo changed again goes to fresh blocks too.
        if (i % 5 == 0) a.replace("CATATAN", noteText(w, i + 1000));
        a.unlock();
      }
      return 0;
    }));
  for (pid_t pid : pids) EXPECT_EQ(finishChild(pid), 0);

  Area& a = open("catat");
  ASSERT_EQ(a.recCount(), uint32_t(kWriters * kEach));
  for (uint32_t r = 1; r <= a.recCount(); ++r) {
    a.go(r);
    int w = 0, i = 0;
    ASSERT_EQ(std::sscanf(a.str("KODE").c_str(), "W%d-%d", &w, &i), 2);
    EXPECT_EQ(a.str("CATATAN"), noteText(w, i % 5 == 0 ? i + 1000 : i)) << "record " << r;
  }
  // Block 0 points past every block in use.
  auto dbt = bytesOf(dir / "catat.dbt");
  uint32_t next = dbt[0] | dbt[1] << 8 | dbt[2] << 16 | uint32_t(dbt[3]) << 24;
  EXPECT_GE(uint64_t(next) * 512, dbt.size());
}

TEST_F(CrashSafetyTest, ClosingOneAreaKeepsTheLocksOfAnotherOnTheSameTable) {
  createTable(dir / "stock.dbf", ledgerFields());
  Area& held = open("stock", false, "HELD");
  add(held, {{"KODE", "A"}});
  add(held, {{"KODE", "B"}});
  held.go(1);
  ASSERT_TRUE(held.lockRecord());
  Area& other = open("stock", false, "OTHER");
  other.go(2);
  ASSERT_TRUE(other.lockRecord());
  session.close("OTHER");

  Area& file = open("stock", false, "WHOLE");
  EXPECT_FALSE(file.lockFile());  // record 1 is still held
  session.close("WHOLE");
  EXPECT_EQ(finishChild(startChild([](Session& s) {
              s.use("stock", false);
              s.current().go(1);
              if (s.current().lockRecord()) return 1;  // the lock went with the other area
              s.current().go(2);
              return s.current().lockRecord() ? 0 : 2;  // released with its area
            })),
            0);
  // Nor may an exclusive open in this process push past the open area.
  EXPECT_EQ(session.use("stock", true, "EXCL"), Session::OpenStatus::Conflict);
  EXPECT_EQ(session.find("EXCL"), nullptr);
  EXPECT_TRUE(held.lockRecord());
}

TEST_F(CrashSafetyTest, AnAppenderKilledMidWayLeavesATableTheNextWriterCarriesOn) {
  createTable(dir / "catat.dbf", noteFields());
  {
    Area& a = open("catat");
    a.createIndex(dir / "catat.ntx", "KODE");
    session.closeAll();
  }
  uint32_t before = 0;
  for (int round = 0; round < 12; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t pid = startChild([&](Session& s) -> int {
      close(ready[0]);
      s.use("catat", false);
      Area& a = s.current();
      a.attachIndex("catat");
      for (int i = 0; i < 100000; ++i) {
        while (!a.append()) {
        }
        a.replace("KODE", "K" + std::to_string(i));
        a.replace("CATATAN", noteText(round, i));
        a.unlock();
        if (i == round * 3) (void)!write(ready[1], "x", 1);
      }
      for (;;) pause();  // done before the kill came: wait for it
    });
    close(ready[1]);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    kill(pid, SIGKILL);
    EXPECT_EQ(finishChild(pid), -1);

    // Every record the count claims is readable, whole, with its memo whole.
    Area& a = open("catat", true);
    try {
      a.attachIndex("catat");
    } catch (const Error& e) {
      // Killed half-way through an index change: refused by name, and a
      // rebuild (as bjadi-admin reindex does) mends it.
      EXPECT_EQ(e.file().filename(), "catat.ntx") << e.what();
      a.createIndex(dir / "catat.ntx", "KODE");
    }
    const uint32_t n = a.recCount();
    ASSERT_GT(n, before);
    for (uint32_t r = before + 1; r <= n; ++r) {
      a.go(r);
      ASSERT_FALSE(a.eof());
      std::string note = a.str("CATATAN");
      int i = -1;
      if (std::sscanf(a.str("KODE").c_str(), "K%d", &i) == 1 && !note.empty()) {
        EXPECT_EQ(note, noteText(round, i)) << "record " << r;
      }
    }
    // The next writer carries on after them.
    ASSERT_TRUE(a.append());
    EXPECT_EQ(a.recno(), n + 1);
    a.replace("CATATAN", "setelah");
    a.unlock();
    a.go(n + 1);
    EXPECT_EQ(a.str("CATATAN"), "setelah");
    before = a.recCount();
    session.closeAll();
  }
}

TEST_F(CrashSafetyTest, AnIndexFoundDamagedAtUnlockStillReleasesTheRecord) {
  createTable(dir / "stock.dbf", ledgerFields());
  Area& a = open("stock");
  a.createIndex(dir / "stock.ntx", "KODE");
  ASSERT_TRUE(a.append());
  a.replace("KODE", "BARU");
  // Another writer stopped half-way through a change of the index.
  auto ntx = bytesOf(dir / "stock.ntx");
  ntx.at(1023) = 1;
  writeBytes(dir / "stock.ntx", ntx);
  EXPECT_THROW(a.unlock(), Error);
  EXPECT_EQ(finishChild(startChild([](Session& s) {
              s.use("stock", false);
              s.current().go(1);
              return s.current().lockRecord() ? 0 : 1;
            })),
            0);
}

}  // namespace
}  // namespace bjadi::dbf::test
