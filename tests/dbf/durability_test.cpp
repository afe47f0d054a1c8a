// What a save's recovery builds on: keys repaired record by record, and a
// power cut that throws away whatever was not synced: synced work survives
// it, the indexes open whole, and repairing the records of the lost work
// leaves every index exactly matching its table.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "dbf_fixture.h"
#include "platform/dbf/crash_test.h"
#include "platform/dbf/mount_check.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf {
// An index entry as a failure shows it: record number and trimmed key.
void PrintTo(const NtxEntry& e, std::ostream* os) {
  *os << e.recno << ":" << e.key.substr(0, e.key.find_last_not_of(' ') + 1);
}
}  // namespace bjadi::dbf

namespace bjadi::dbf::test {
namespace {

std::string padded(const std::string& text, size_t width) {
  std::string s = text.substr(0, width);
  s.resize(width, ' ');
  return s;
}

class DurabilityTest : public DataDir {
 protected:
  static std::vector<Field> fields() { return {{"KODE", 'C', 10, 0}, {"NAMA", 'C', 200, 0}, {"JUMLAH", 'N', 8, 0}}; }

  // A table with an index on KODE and one on the wide NAMA, whose pages
  // hold two keys each, so key moves split and merge pages.
  Area& makeTable(uint32_t records) {
    createTable(dir / "barang.dbf", fields());
    Area& a = open("barang");
    a.createIndex(dir / "barang1.ntx", "KODE");
    a.createIndex(dir / "barang2.ntx", "NAMA");
    for (uint32_t r = 1; r <= records; ++r) add(a, {{"KODE", code(r)}, {"NAMA", name(r, 0)}});
    return a;
  }
  static std::string code(uint32_t r) { return "B" + std::to_string(1000 + r); }
  static std::string name(uint32_t r, uint32_t round) {
    return "BARANG " + std::to_string((r * 7919u + round * 104729u) % 100003u);
  }

  // Every index of the area holds exactly the keys of the table's records.
  void expectIndexesMatchTable(Area& a) {
    for (int n = 1; n <= a.indexCount(); ++n) {
      auto ntx = NtxFile::open(a.indexPath(n));
      EXPECT_EQ(ntx->verify(), std::vector<std::string>{}) << a.indexPath(n);
      std::vector<NtxEntry> want;
      for (uint32_t r = 1; r <= a.recCount(); ++r) {
        a.go(r);
        std::string key = a.str(n == 1 ? "KODE" : "NAMA");
        want.push_back({key, r});
      }
      std::sort(want.begin(), want.end(), [](const NtxEntry& x, const NtxEntry& y) {
        return x.key < y.key || (x.key == y.key && x.recno < y.recno);
      });
      EXPECT_EQ(ntx->all(), want) << a.indexPath(n);
    }
  }
};

// Index damage of the kinds a writer stopped between a record write and its
// key moves leaves, and what repairKeys is told.
struct KeyDamage {
  const char* name;
  bool earlierKnown;
  std::function<void(Area&, const std::filesystem::path& ntx)> apply;
};

TEST_F(DurabilityTest, RepairKeysLeavesExactlyTheRightKeyForTheRecord) {
  const std::vector<KeyDamage> cases = {
      {"StaleKeyEarlierKnown", true, [](Area&, const std::filesystem::path&) {}},
      {"StaleKeyEarlierUnknown", false, [](Area&, const std::filesystem::path&) {}},
      {"DoubledEntry", false,
       [](Area&, const std::filesystem::path& ntx) { NtxFile::open(ntx)->insert(padded("ZZZ", 10), 5); }},
      {"EntryMissing", false,
       [](Area&, const std::filesystem::path& ntx) {
         auto f = NtxFile::open(ntx);
         f->remove(padded("B1005", 10), 5);
       }},
  };
  for (const KeyDamage& c : cases) {
    SCOPED_TRACE(c.name);
    Area& a = makeTable(12);
    // The record's KODE changes on the file behind the index's back, as a
    // writer killed between the record write and the key move leaves it.
    {
      std::vector<uint8_t> bytes = bytesOf(dir / "barang.dbf");
      constexpr size_t kHeader = 32 + 3 * 32 + 1, kRecord = 1 + 10 + 200 + 8;
      const size_t at = kHeader + 4 * kRecord + 1;  // record 5, KODE
      if (std::string(c.name) != "EntryMissing" && std::string(c.name) != "DoubledEntry")
        std::copy_n("B9999     ", 10, bytes.begin() + long(at));
      writeBytes(dir / "barang.dbf", bytes);
    }
    c.apply(a, dir / "barang1.ntx");
    a.go(5);
    ASSERT_TRUE(a.lockRecord());
    if (c.earlierKnown)
      a.repairKeys(5, {{"KODE", "B1005"}});
    else
      a.repairKeys(5);
    a.unlock();
    expectIndexesMatchTable(a);
    a.setOrder(1);
    a.go(5);
    EXPECT_TRUE(a.seek(a.str("KODE")));
    EXPECT_EQ(a.recno(), 5u);
    session.closeAll();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
}

TEST_F(DurabilityTest, WhatWasSyncedSurvivesAPowerCutAndTheRestIsRepaired) {
  constexpr uint32_t kSynced = 30, kChanged = 20;
  struct Cut {
    uint64_t atStep;
    crashtest::Loss loss;
  };
  std::vector<Cut> cuts;
  for (uint64_t at : {1, 3, 7, 12, 20, 33, 47, 60, 85, 120, 160, 400})
    for (auto loss : {crashtest::Loss::All, crashtest::Loss::Some}) cuts.push_back({at, loss});
  uint32_t seed = 1;
  for (const Cut& cut : cuts) {
    SCOPED_TRACE("cut at step " + std::to_string(cut.atStep) + (cut.loss == crashtest::Loss::All ? ", all lost" : ", some lost"));
    makeTable(0);
    session.closeAll();
    const int exitCode = inChild([&](Session& s) {
      s.use("barang", false);
      Area& a = s.current();
      a.attachIndex("barang1");
      a.attachIndex("barang2");
      crashtest::recordForPowerCut();
      for (uint32_t r = 1; r <= kSynced; ++r) {
        if (!a.append()) return 1;
        a.replace("KODE", code(r));
        a.replace("NAMA", name(r, 0));
        a.unlock();
      }
      a.flush();
      syncWritten();
      // Work that never reaches the disk whole: names move, records go.
      crashtest::armPowerCut(cut.atStep, cut.loss, seed);
      for (uint32_t r = 1; r <= kChanged; ++r) {
        a.go(r);
        if (!a.lockRecord()) return 1;
        a.replace("NAMA", name(r, 1));
        if (r % 3 == 0) a.markDeleted();
        a.unlock();
      }
      crashtest::powerCut(cut.loss, seed);
      return crashtest::kPowerCutExit;
    });
    ++seed;
    ASSERT_EQ(exitCode, crashtest::kPowerCutExit);

    Area& a = open("barang");
    a.attachIndex("barang1");
    a.attachIndex("barang2");
    ASSERT_EQ(a.recCount(), kSynced);
    // The synced records stand with their keys; the changed ones are
    // repaired, as a journal naming them would have them.
    for (uint32_t r = kChanged + 1; r <= kSynced; ++r) {
      a.setOrder(1);
      ASSERT_TRUE(a.seek(code(r))) << r;
      a.setOrder(2);
      ASSERT_TRUE(a.seek(name(r, 0))) << r;
    }
    a.setOrder(1);
    for (uint32_t r = 1; r <= kChanged; ++r) {
      a.go(r);
      ASSERT_TRUE(a.lockRecord());
      a.repairKeys(r);
    }
    a.unlock();
    expectIndexesMatchTable(a);
    session.closeAll();
    for (const char* f : {"barang.dbf", "barang1.ntx", "barang2.ntx"}) std::filesystem::remove(dir / f);
    if (HasFatalFailure()) return;
  }
}

// Groups of records renamed one after the other, each group's changes
// synced before the next (where a save would empty its journal), the power
// cut at each step in turn: every group whose sync returned keeps its names
// and its keys whatever of the change log reached the disk, the later
// groups are untouched, and repairing the one group cut short (as its
// journal would) leaves every index exactly matching the table. The codes
// of odd groups move from the first leaf of the KODE index to its last (a
// change of two pages, through the change log); even ones get a letter
// appended and stay in their leaf (a change of one page, not logged).
TEST_F(DurabilityTest, EveryGroupWhoseSyncReturnedSurvivesAPowerCut) {
  constexpr uint32_t kGroups = 3, kPerGroup = 2, kRecords = 120;
  auto groupOf = [](uint32_t r) { return (r - 1) / kPerGroup + 1; };
  auto renamed = [&](uint32_t r) { return groupOf(r) % 2 ? "C" + code(r) : code(r) + "Z"; };
  auto work = [&](Session& s, int reportFd, uint64_t at, crashtest::Loss loss, uint32_t seed) {
    s.use("barang", false);
    Area& a = s.current();
    a.attachIndex("barang1");
    a.attachIndex("barang2");
    crashtest::armPowerCut(at, loss, seed);
    for (uint32_t g = 1; g <= kGroups; ++g) {
      for (uint32_t r = (g - 1) * kPerGroup + 1; r <= g * kPerGroup; ++r) {
        a.go(r);
        if (!a.lockRecord()) return 1;
        a.replace("KODE", renamed(r));
        a.unlock();
      }
      a.flush();
      syncWritten();
      const char done = char(g);
      if (write(reportFd, &done, 1) != 1) return 1;
    }
    const uint64_t steps = crashtest::stepsTaken();
    return write(reportFd, &steps, sizeof steps) == sizeof steps ? 0 : 1;
  };
  auto removeFiles = [&] {
    for (const char* f : {"barang.dbf", "barang1.ntx", "barang2.ntx", "barang1.ntx.jnl", "barang2.ntx.jnl"})
      std::filesystem::remove(dir / f);
  };
  // Runs the work cut at step `at` (0: never); returns the groups synced.
  auto run = [&](uint64_t at, crashtest::Loss loss, uint32_t seed, uint64_t* steps) {
    makeTable(kRecords);
    session.closeAll();
    int report[2];
    EXPECT_EQ(pipe(report), 0);
    const int exitCode = inChild([&](Session& s) { return work(s, report[1], at, loss, seed); });
    close(report[1]);
    uint32_t synced = 0;
    char g;
    while (synced < kGroups && read(report[0], &g, 1) == 1) synced = uint32_t(g);
    if (steps && read(report[0], steps, sizeof *steps) != sizeof *steps) ADD_FAILURE() << "no step count";
    close(report[0]);
    EXPECT_EQ(exitCode, at == 0 ? 0 : crashtest::kPowerCutExit);
    return synced;
  };
  uint64_t steps = 0;
  ASSERT_EQ(run(0, crashtest::Loss::All, 0, &steps), kGroups);
  removeFiles();
  for (uint64_t at = 1; at <= steps; ++at) {
    // Every step once, all or a random part of what was not synced lost.
    const auto loss = at % 2 ? crashtest::Loss::All : crashtest::Loss::Some;
    const uint32_t synced = run(at, loss, uint32_t(at), nullptr);
    SCOPED_TRACE("cut at step " + std::to_string(at) + " of " + std::to_string(steps) +
                 (loss == crashtest::Loss::All ? ", all lost" : ", some lost") + ", groups synced " +
                 std::to_string(synced));
    Area& a = open("barang");
    // As recovery attaches: the first entry may be one the cut left stale.
    for (const char* ix : {"barang1", "barang2"}) try {
        a.attachIndex(ix);
      } catch (const Error&) {
      }
    ASSERT_EQ(a.indexCount(), 2);
    EXPECT_EQ(NtxFile::open(dir / "barang1.ntx")->verify(), std::vector<std::string>{});
    // The group cut short is repaired first, as its journal would be.
    for (uint32_t r = synced * kPerGroup + 1; r <= std::min(kGroups, synced + 1) * kPerGroup; ++r) {
      a.go(r);
      ASSERT_TRUE(a.lockRecord());
      a.repairKeys(r);
    }
    a.unlock();
    a.setOrder(1);
    for (uint32_t r = 1; r <= kRecords; ++r) {
      if (groupOf(r) == synced + 1) continue;
      const std::string want = groupOf(r) <= synced ? renamed(r) : code(r);
      a.go(r);
      EXPECT_EQ(a.str("KODE"), padded(want, 10)) << "record " << r;
      EXPECT_TRUE(a.seek(padded(want, 10)) && a.recno() == r) << "record " << r;
    }
    expectIndexesMatchTable(a);
    session.closeAll();
    removeFiles();
    if (HasFatalFailure()) return;
  }
}

// The rebuild bjadi-admin reindex makes, stopped at each of its writes,
// syncs and renames: each index is the old file or the new one, whole, and
// a rerun leaves the new ones and no scratch file.
TEST_F(DurabilityTest, ARebuildStoppedAtAnyStepLeavesTheOldIndexOrTheNew) {
  auto prepare = [&] {
    makeTable(40);
    session.closeAll();
    // Record 3 changes behind the indexes' back: the old KODE index is
    // stale there, a rebuilt one is not.
    std::vector<uint8_t> bytes = bytesOf(dir / "barang.dbf");
    constexpr size_t kHeader = 32 + 3 * 32 + 1, kRecord = 1 + 10 + 200 + 8;
    std::copy_n("B9999     ", 10, bytes.begin() + long(kHeader + 2 * kRecord + 1));
    writeBytes(dir / "barang.dbf", bytes);
  };
  auto rebuild = [](Session& s) {
    if (s.use("barang", true) != Session::OpenStatus::Opened) return 1;
    s.current().createIndex(s.startDirectory() / "barang1.ntx", "KODE");
    s.current().createIndex(s.startDirectory() / "barang2.ntx", "NAMA");
    return 0;
  };
  prepare();
  const auto oldEntries = NtxFile::open(dir / "barang1.ntx")->all();
  crashtest::armFault(crashtest::Fault::Kill, 0);
  ASSERT_EQ(rebuild(session), 0);
  const uint64_t steps = crashtest::stepsTaken();
  crashtest::disarm();
  const auto newEntries = NtxFile::open(dir / "barang1.ntx")->all();
  ASSERT_NE(oldEntries, newEntries);
  session.closeAll();

  for (uint64_t at = 1; at <= steps; ++at) {
    SCOPED_TRACE("killed at step " + std::to_string(at) + " of " + std::to_string(steps));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    prepare();
    EXPECT_EQ(finishChild(startChild([&](Session& s) {
                crashtest::armFault(crashtest::Fault::Kill, at);
                return rebuild(s);
              })),
              -1);
    for (const char* name : {"barang1.ntx", "barang2.ntx"}) {
      auto ntx = NtxFile::open(dir / name);
      EXPECT_EQ(ntx->verify(), std::vector<std::string>{}) << name;
    }
    const auto got = NtxFile::open(dir / "barang1.ntx")->all();
    EXPECT_TRUE(got == oldEntries || got == newEntries);
    ASSERT_EQ(rebuild(session), 0);
    session.closeAll();
    std::set<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      if (e.path().extension() != ".jnl") files.insert(e.path().filename().string());
    EXPECT_EQ(files, (std::set<std::string>{"barang.dbf", "barang1.ntx", "barang2.ntx"}));
    EXPECT_EQ(NtxFile::open(dir / "barang1.ntx")->all(), newEntries);
    if (HasFatalFailure()) return;
  }
}

TEST(MountWarning, NamesTheMountOptionsThatBreakLocksOrCaching) {
  struct Case {
    long type;
    const char* options;  // mount options - file-system options
    const char* said;     // "" when no warning is due
  };
  const Case cases[] = {
      {kNfsMagic, "rw,relatime - nfs srv:/data rw,vers=3,nolock,noac", "nolock"},
      {kNfsMagic, "rw - nfs4 srv:/data rw,vers=4.2,local_lock=all,noac", "nolock"},
      {kNfsMagic, "rw - nfs4 srv:/data rw,vers=4.2,acregmin=3,acregmax=60,local_lock=none", "noac"},
      {kNfsMagic, "rw - nfs4 srv:/data rw,vers=4.2,acregmin=0,acregmax=0,local_lock=none", ""},
      {kCifsMagic, "rw - cifs //srv/data rw,cache=loose,vers=3.1.1", "cache=loose"},
      {kSmb2Magic, "rw - smb3 //srv/data rw,cache=strict,nobrl", "nobrl"},
      {kCifsMagic, "rw - cifs //srv/data rw,cache=strict,vers=3.1.1", ""},
      {0xEF53, "rw - ext4 /dev/sda1 rw,nolock", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::istringstream info("22 1 0:21 / / rw - ext4 /dev/vda rw\n"
                            "40 22 0:40 / /srv/data " + std::string(c.options) + "\n");
    const std::string warning = mountWarningFor(c.type, "/srv/data/2026-12", info);
    if (*c.said == 0) {
      EXPECT_EQ(warning, "");
    } else {
      EXPECT_NE(warning.find(c.said), std::string::npos) << warning;
      EXPECT_NE(warning.find("/srv/data/2026-12"), std::string::npos) << warning;
    }
  }
}

}  // namespace
}  // namespace bjadi::dbf::test
