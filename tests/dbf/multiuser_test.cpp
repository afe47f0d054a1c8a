// Several openers of one data directory: other processes (fork) and other
// work areas of the same process exclude each other alike.
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <set>

#include "dbf_fixture.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf::test {
namespace {

// makeTable leaves stock.dbf with records A, B and C and closes every area, so each test opens it
// afresh.
class MultiUserTest : public DataDir {
 protected:
  void makeTable() {
    createTable(dir / "stock.dbf", ledgerFields());
    Area& a = open("stock");
    for (const char* k : {"A", "B", "C"}) add(a, {{"KODE", k}});
    session.closeAll();
  }
};

TEST_F(MultiUserTest, RecordLockExcludesOtherAreasAndProcesses) {
  makeTable();
  Area& a = open("stock", false, "one");
  Area& b = open("stock", false, "two");
  a.go(2);
  ASSERT_TRUE(a.lockRecord());
  b.go(2);
  EXPECT_FALSE(b.lockRecord());
  b.go(3);
  EXPECT_TRUE(b.lockRecord());  // another record is free
  // The forked child is refused record 2, held by a, but gets record 1; it returns 0 only for that
  // outcome.
  EXPECT_EQ(inChild([](Session& s) {
              s.use("stock", false);
              Area& c = s.current();
              c.go(2);
              bool two = c.lockRecord();
              c.go(1);
              bool one = c.lockRecord();
              return !two && one ? 0 : 1;
            }),
            0);
  // A file lock needs every record free; appends wait for it.
  EXPECT_FALSE(a.lockFile());
  b.unlock();
  a.unlock();
  ASSERT_TRUE(a.lockFile());
  b.go(1);
  EXPECT_FALSE(b.lockRecord());
  // While a holds the file lock, b's append fails rather than waiting; the child below returns 0
  // only if its append fails too.
  EXPECT_FALSE(b.append());
  EXPECT_EQ(inChild([](Session& s) {
              s.use("stock", false);
              return s.current().append() ? 1 : 0;
            }),
            0);
  a.unlock();
  EXPECT_TRUE(b.append());
  EXPECT_EQ(b.recno(), 4u);
  // The new record is locked.
  a.go(4);
  EXPECT_FALSE(a.lockRecord());
}

TEST_F(MultiUserTest, ExclusiveAndSharedOpensConflict) {
  makeTable();
  open("stock", true, "mine");
  // A shared open in the same process still conflicts with the exclusive one, and no area named
  // again is left behind.
  EXPECT_EQ(session.use("stock", false, "again"), Session::OpenStatus::Conflict);
  EXPECT_FALSE(session.find("again"));
  EXPECT_EQ(inChild([](Session& s) { return s.use("STOCK", false) == Session::OpenStatus::Conflict ? 0 : 1; }), 0);
  session.close("mine");
  open("stock", false, "shared");
  // Under a shared holder, a child is refused an exclusive open but gets a shared one.
  EXPECT_EQ(inChild([](Session& s) {
              bool exclusiveRefused = s.use("stock", true, "x") == Session::OpenStatus::Conflict;
              bool sharedOpens = s.use("stock", false, "y") == Session::OpenStatus::Opened;
              return exclusiveRefused && sharedOpens ? 0 : 1;
            }),
            0);
  EXPECT_EQ(session.use("stock", true, "excl"), Session::OpenStatus::Conflict);
}

TEST_F(MultiUserTest, OtherProcessesWritesAreSeenOnTheNextMove) {
  makeTable();
  Area& a = open("stock");
  a.createIndex(dir / "stock1.ntx", "KODE");
  a.go(1);
  EXPECT_EQ(a.recCount(), 3u);
  EXPECT_EQ(inChild([](Session& s) {
              s.use("stock", false);
              Area& c = s.current();
              c.attachIndex("stock1");
              c.go(1);
              if (!c.lockRecord()) return 1;
              // The child changes record 1 to Z and appends D, leaving the index order B, C, D, Z.
              c.replace("KODE", "Z");
              if (!c.append()) return 2;
              c.replace("KODE", "D");
              c.unlock();
              return 0;
            }),
            0);
  EXPECT_EQ(a.str("KODE")[0], 'A');  // the buffer of the last move
  // recCount reflects the child's append at once, while field values wait for the next move.
  EXPECT_EQ(a.recCount(), 4u);
  a.go(1);
  EXPECT_EQ(a.str("KODE")[0], 'Z');
  std::string order;
  for (a.goTop(); !a.eof(); a.skip()) order += a.str("KODE")[0];
  EXPECT_EQ(order, "BCDZ");
}

TEST_F(MultiUserTest, OthersFindAnAppendedRecordInTheIndexOnlyWhenCompleteAndReleased) {
  // The appender either unlocks the record or moves on keeping its lock.
  for (bool unlocks : {true, false}) {
    SCOPED_TRACE(unlocks ? "unlock" : "move");
    makeTable();
    Area& a = open("stock");
    a.createIndex(dir / "stock1.ntx", "KODE+GUDANG");
    ASSERT_TRUE(a.append());
    a.replace("KODE", "D");
    // Another process meets it under no key: neither blank nor half-written.
    auto lookFromOutside = [&](bool shouldFind) {
      return inChild([&](Session& s) {
        s.use("stock", false);
        Area& c = s.current();
        c.attachIndex("stock1");
        int seen = 0;
        for (c.goTop(); !c.eof(); c.skip())
          if (c.recno() == 4) seen += c.str("KODE")[0] == 'D' && c.str("GUDANG") == "G1  " ? 1 : 100;
        if (seen != (shouldFind ? 1 : 0)) return 1;
        // A soft seek on a blank prefix must find no exact match, so no blank key for record 4 may
        // sit in the index.
        if (c.seek("D") != shouldFind || c.seek("  ", true)) return 2;
        c.go(4);
        // Once found, record 4 is lockable only if the appender unlocked it; after a move the
        // appender still holds it.
        if (c.lockRecord() != unlocks && shouldFind) return 3;  // held while it was pending
        return 0;
      });
    };
    EXPECT_EQ(lookFromOutside(false), 0);
    a.replace("GUDANG", "G1");
    // Filling the last field is not enough; the entry appears only when the appender unlocks or
    // moves.
    EXPECT_EQ(lookFromOutside(false), 0);
    if (unlocks)
      a.unlock();
    else
      a.go(1);
    EXPECT_EQ(lookFromOutside(true), 0);
    session.closeAll();
    for (const char* f : {"stock.dbf", "stock1.ntx"}) std::filesystem::remove(dir / f);
  }
}

TEST_F(MultiUserTest, ReadersWhileKeysMoveSeeNoFalseDamageNorAMissingEntry) {
  createTable(dir / "stock.dbf", ledgerFields());
  Area& a = open("stock");
  for (int i = 0; i < 40; ++i) add(a, {{"KODE", "K" + std::to_string(100 + i)}});
  a.createIndex(dir / "stock1.ntx", "KODE");
  // startChild forks without waiting; the child rewrites the keys of records 1 to 40 in turn, 400
  // times, spinning until each record lock is granted.
  const pid_t pid = startChild([](Session& s) {
    s.use("stock", false);
    Area& w = s.current();
    w.attachIndex("stock1");
    for (int i = 0; i < 400; ++i) {
      w.go(1 + i % 40);
      while (!w.lockRecord()) {
      }
      w.replace("KODE", "K" + std::to_string(100 + (i * 7) % 97));
      w.unlock();
    }
    return 0;
  });
  // Each key change moves the entry in one step: at no moment does the
  // index hold fewer (or more) entries than the table has records.
  auto ntx = NtxFile::open(dir / "stock1.ntx");
  std::optional<int> code = bjadi::testing::pollProcess(pid);
  for (int walks = 0; !code || walks == 0; ++walks) {
    size_t seen = 0;
    ASSERT_NO_THROW(for (a.goTop(); !a.eof(); a.skip()) ++seen);
    EXPECT_GT(seen, 0u);
    // Each read of the whole index must find exactly 40 entries, whatever moment of a key move it
    // hits.
    for (int i = 0; i < 20; ++i) ASSERT_EQ(ntx->all().size(), 40u);
    if (!code) code = bjadi::testing::pollProcess(pid);
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ntx->all().size(), 40u);
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
}

TEST_F(MultiUserTest, OpeningWhileAnotherProcessAppendsNeverReportsDamage) {
  makeTable();
  constexpr int kAppends = 400;
  const pid_t pid = startChild([](Session& s) {
    s.use("stock", false);
    // The child appends 400 records, retrying each until it succeeds, and unlocks each one.
    for (int i = 0; i < kAppends; ++i) {
      while (!s.current().append()) {
      }
      s.current().unlock();
    }
    return 0;
  });
  // Each open reads the header and the file size while records are added.
  std::optional<int> code;
  for (int opens = 0; !(code = bjadi::testing::pollProcess(pid)); ++opens) {
    ASSERT_NO_THROW(open("stock")) << "open " << opens;
    session.closeAll();
  }
  EXPECT_EQ(code, 0);
  EXPECT_EQ(open("stock").recCount(), 3u + kAppends);
}

TEST_F(MultiUserTest, ConcurrentAppendsLoseAndDuplicateNothing) {
  // Six indexes, as on the stock ledger; each key is rebuilt below from the
  // raw field text (a date's raw text is its DTOS()).
  const std::vector<std::pair<const char*, std::vector<const char*>>> indexes = {
      {"KODE+GUDANG", {"KODE", "GUDANG"}},
      {"GUDANG+KODE", {"GUDANG", "KODE"}},
      {"DTOS(TANGGAL)+KODE", {"TANGGAL", "KODE"}},
      {"KODE+DTOS(TANGGAL)", {"KODE", "TANGGAL"}},
      {"GUDANG+DTOS(TANGGAL)", {"GUDANG", "TANGGAL"}},
      {"DTOS(TANGGAL)+GUDANG+KODE", {"TANGGAL", "GUDANG", "KODE"}},
  };
  // Index i lives in kstock<i+1>.ntx, the names createIndex uses below and the writers attach.
  auto fileOf = [](size_t i) { return "kstock" + std::to_string(i + 1) + ".ntx"; };
  createTable(dir / "kstock.dbf", ledgerFields());
  {
    Area& a = open("kstock");
    for (size_t i = 0; i < indexes.size(); ++i) a.createIndex(dir / fileOf(i), indexes[i].first);
    session.closeAll();
  }
  constexpr int kWriters = 4, kEach = 120;
  int gate[2];
  // The pipe is a start gate: each writer blocks reading it until every write end is closed.
  ASSERT_EQ(pipe(gate), 0);
  std::vector<pid_t> pids;
  for (int w = 0; w < kWriters; ++w) {
    pids.push_back(startChild([&, w](Session& s) {
      // The child closes its own copy of the write end; otherwise its read could never see
      // end-of-file.
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);  // wait until every writer is ready
      while (s.use("kstock", false) != Session::OpenStatus::Opened) {
      }
      Area& a = s.current();
      // Odd indexes are attached by file name, even ones by upper-case name without extension,
      // covering both lookups.
      for (size_t i = 0; i < indexes.size(); ++i) a.attachIndex(i % 2 ? fileOf(i) : "KSTOCK" + std::to_string(i + 1));
      for (int i = 0; i < kEach; ++i) {
        while (!a.append()) {
        }
        a.replace("KODE", "W" + std::to_string(w) + "-" + std::to_string(i));
        a.replace("GUDANG", "G" + std::to_string(i % 3));
        a.replace("TANGGAL", Date{2026, 1, 1 + i % 28});
        a.unlock();
      }
      return 0;
    }));
  }
  // Closing the parent's ends drops the last write end, so every writer's read returns and they
  // append at the same time.
  close(gate[0]);
  close(gate[1]);
  for (pid_t pid : pids) EXPECT_EQ(finishChild(pid), 0);

  Area& a = open("kstock");
  ASSERT_EQ(a.recCount(), uint32_t(kWriters * kEach));
  std::set<std::string> codes;
  std::vector<std::vector<NtxEntry>> expected(indexes.size());
  // Expected entries are built from each record's raw field text, in the field order of the
  // expression.
  for (uint32_t r = 1; r <= a.recCount(); ++r) {
    a.go(r);
    codes.insert(a.str("KODE"));
    for (size_t i = 0; i < indexes.size(); ++i) {
      std::string key;
      for (const char* field : indexes[i].second) key += a.str(field);
      expected[i].push_back({key, r});
    }
  }
  EXPECT_EQ(codes.size(), size_t(kWriters * kEach));
  // KODE is 10 wide, so ten spaces would be a record whose code was never written.
  EXPECT_EQ(codes.count(std::string(10, ' ')), 0u);
  auto byKey = [](const NtxEntry& x, const NtxEntry& y) { return std::tie(x.key, x.recno) < std::tie(y.key, y.recno); };
  for (size_t i = 0; i < indexes.size(); ++i) {
    std::sort(expected[i].begin(), expected[i].end(), byKey);
    auto ntx = NtxFile::open(dir / fileOf(i));
    EXPECT_TRUE(ntx->verify().empty()) << fileOf(i);
    EXPECT_TRUE(ntx->all() == expected[i]) << fileOf(i);
  }
  auto b = bytesOf(dir / "kstock.dbf");
  // The table file must still end with the 0x1A end-of-file byte after all the appends.
  EXPECT_EQ(b.back(), 0x1A);
}

}  // namespace
}  // namespace bjadi::dbf::test
