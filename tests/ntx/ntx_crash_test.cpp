// A writer killed (SIGKILL) in the middle of an index change: whatever it
// leaves behind, the next reader and writer get every entry that was
// committed, in order and nothing else (the change cut short is finished
// from the index's change log). Never a damaged, shorter or disordered index.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <set>

#include "platform/dbf/dbf.h"
#include "ntx_test_util.h"
#include "support/processes.h"

namespace bjadi::dbf::test {
namespace {

using NtxCrash = ScratchDir;

// Keys this wide leave room for only two per page, so nearly every insert
// splits pages, often up to a new root: most changes write several pages.
constexpr uint16_t kWideKey = 240;
constexpr uint32_t kStartEntries = 20;
constexpr uint32_t kChildInserts = 3000;  // a child is killed long before
constexpr int kRounds = 40;

std::string keyOf(uint32_t n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08u", (n * 7919u) % 100003u);  // scattered, distinct
  return padded(buf, kWideKey);
}

// What the index holds after a round, or that it said it is damaged.
struct Outcome {
  bool reported = false;
  std::vector<NtxEntry> entries;
};

Outcome inspect(const std::filesystem::path& path, NtxFile* reader) {
  Outcome out;
  try {
    out.entries = reader->all();
    std::vector<std::string> problems = reader->verify();
    if (!problems.empty()) out.reported = true;
  } catch (const Error& e) {
    EXPECT_EQ(e.file(), path);
    out.reported = true;
  }
  return out;
}

// Checks a sound-looking index against what was committed: every
// acknowledged insert is there, nothing beyond the one in flight, in order.
void expectExact(const Outcome& got, uint32_t acked, const char* who) {
  std::set<uint32_t> recnos;
  for (size_t i = 0; i < got.entries.size(); ++i) {
    const NtxEntry& e = got.entries[i];
    ASSERT_TRUE(i == 0 || got.entries[i - 1].key < e.key) << who << ": out of order at " << i;
    ASSERT_EQ(e.key, keyOf(e.recno)) << who;
    recnos.insert(e.recno);
  }
  for (uint32_t r = 1; r <= kStartEntries + acked; ++r) ASSERT_TRUE(recnos.count(r)) << who << ": lost record " << r;
  ASSERT_LE(recnos.size(), size_t(kStartEntries + acked + 1)) << who;
  if (!recnos.empty()) {
    ASSERT_LE(*recnos.rbegin(), kStartEntries + acked + 1) << who;
  }
}

TEST_F(NtxCrash, KilledWriterLeavesAWholeIndex) {
  const auto path = file("crash.ntx");
  for (int round = 0; round < kRounds; ++round) {
    std::vector<NtxEntry> start;
    for (uint32_t r = 1; r <= kStartEntries; ++r) start.push_back({keyOf(r), r});
    NtxFile::build(path, "NAMA", kWideKey, 0, false, start);
    auto watcher = NtxFile::open(path);  // caches pages before the crash
    ASSERT_EQ(watcher->all().size(), kStartEntries);

    int acks[2];
    ASSERT_EQ(pipe(acks), 0);
    const pid_t child = bjadi::testing::startProcess([&] {
      close(acks[0]);
      auto ntx = NtxFile::open(path);
      for (uint32_t r = kStartEntries + 1; r <= kStartEntries + kChildInserts; ++r) {
        ntx->insert(keyOf(r), r);
        if (write(acks[1], &r, sizeof r) != sizeof r) break;
      }
      for (;;) pause();  // done before the kill came: wait for it
      return 0;
    });
    close(acks[1]);
    // Let the child commit a varying number of inserts, then kill it mid-way.
    const uint32_t before = 3 + uint32_t(round * 13) % 40;
    uint32_t acked = 0, r = 0;
    while (acked < before && read(acks[0], &r, sizeof r) == sizeof r) ++acked;
    kill(child, SIGKILL);
    const int code = bjadi::testing::waitProcess(child);
    while (read(acks[0], &r, sizeof r) == sizeof r) ++acked;
    close(acks[0]);
    ASSERT_EQ(code, -1) << "the child ended before it was killed";

    std::unique_ptr<NtxFile> fresh;
    Outcome seenFresh;
    try {
      fresh = NtxFile::open(path);
      seenFresh = inspect(path, fresh.get());
    } catch (const Error& e) {
      EXPECT_EQ(e.file(), path);
      seenFresh.reported = true;
    }
    const Outcome seenWatcher = inspect(path, watcher.get());
    ASSERT_FALSE(seenFresh.reported) << "round " << round;
    ASSERT_FALSE(seenWatcher.reported) << "round " << round;
    expectExact(seenFresh, acked, "fresh handle");
    expectExact(seenWatcher, acked, "handle open before the crash");
    fresh->insert(keyOf(90000), 90000);
    EXPECT_EQ(fresh->verify(), std::vector<std::string>{}) << "round " << round;
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace bjadi::dbf::test
