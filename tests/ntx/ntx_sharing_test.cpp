// Several handles and processes on one index file: each sees the others'
// changes at its next call, and concurrent writers never lose an entry.
#include "ntx_test_util.h"
#include "support/processes.h"

namespace bjadi::dbf::test {
namespace {

using NtxSharing = ScratchDir;

std::string key8(uint32_t i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08u", i);
  return buf;
}

using bjadi::testing::startProcess;
using bjadi::testing::waitProcess;

TEST_F(NtxSharing, TwoHandlesSeeEachOthersWritesAtTheNextCall) {
  const auto path = file("s.ntx");
  auto a = NtxFile::build(path, "KODE", 8, 0, false, {});
  auto b = NtxFile::open(path);
  for (uint32_t i = 0; i < 300; ++i) a->insert(key8(i * 2), i);
  // b caches pages while walking; a's next change must still show in b.
  ASSERT_EQ(b->all().size(), 300u);
  EXPECT_EQ(b->lowerBound("00000100"), (NtxEntry{key8(100), 50}));
  a->insert(key8(99), 1000);
  ASSERT_TRUE(a->remove(key8(100), 50));
  EXPECT_EQ(b->lowerBound("00000099"), (NtxEntry{key8(99), 1000}));
  EXPECT_EQ(b->next({key8(99), 1000}), (NtxEntry{key8(102), 51}));
  b->insert(key8(1), 7);
  EXPECT_EQ(a->first(), (NtxEntry{key8(0), 0}));
  EXPECT_EQ(a->next(*a->first()), (NtxEntry{key8(1), 7}));

  // A rebuild in place is seen by handles already open.
  NtxFile::build(path, "KODE", 8, 0, false, {{key8(5), 5}});
  EXPECT_EQ(b->all(), (std::vector<NtxEntry>{{key8(5), 5}}));
  EXPECT_EQ(a->first(), (NtxEntry{key8(5), 5}));
}

TEST_F(NtxSharing, AnotherProcessSeesWritesAndWritesBack) {
  const auto path = file("p.ntx");
  auto ntx = NtxFile::build(path, "KODE", 8, 0, false, {{key8(1), 1}});
  ASSERT_EQ(ntx->all().size(), 1u);  // pages now cached here
  const pid_t child = startProcess([&] {
    auto mine = NtxFile::open(path);
    if (mine->lowerBound(key8(1)) != NtxEntry{key8(1), 1}) return 3;
    for (uint32_t i = 2; i <= 500; ++i) mine->insert(key8(i), i);
    return mine->remove(key8(1), 1) ? 0 : 4;
  });
  ASSERT_EQ(waitProcess(child), 0);
  EXPECT_EQ(ntx->first(), (NtxEntry{key8(2), 2}));
  EXPECT_EQ(ntx->all().size(), 499u);
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
}

// A reader whose cache holds part of the tree answers from it while nothing
// changes, fetches what it lacks, and drops it all once another handle
// commits: every answer matches the index as it stands at that moment.
TEST_F(NtxSharing, ReaderAnswersMatchTheFileAsAnotherHandleWrites) {
  const auto path = file("r.ntx");
  Model model;
  std::vector<NtxEntry> entries;
  for (uint32_t i = 1; i <= 3000; ++i) {
    model.insert({key8(i * 3), i});
    entries.push_back({key8(i * 3), i});
  }
  auto writer = NtxFile::build(path, "KODE", 8, 0, false, entries);
  auto reader = NtxFile::open(path);
  auto after = [&](const std::string& k, uint32_t r) -> std::optional<NtxEntry> {
    auto it = model.upper_bound({k, r});
    if (it == model.end()) return std::nullopt;
    return NtxEntry{it->first, it->second};
  };
  uint32_t seed = 7;
  for (int round = 0; round < 300; ++round) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t at = seed % 9000;
    if (round % 7 == 3) {  // a commit by the other handle, sometimes splitting or merging pages
      const uint32_t recno = 5000 + uint32_t(round);
      writer->insert(key8(at), recno);
      model.insert({key8(at), recno});
      if (round % 2 == 1) {
        auto victim = *model.begin();
        ASSERT_TRUE(writer->remove(victim.first, victim.second));
        model.erase(victim);
      }
    }
    auto lb = reader->lowerBound(key8(at));
    ASSERT_EQ(lb, after(key8(at), 0)) << "round " << round;
    // A short walk forward from there, as a browse does.
    for (int step = 0; lb && step < 40; ++step) {
      auto nx = reader->next(*lb);
      ASSERT_EQ(nx, after(lb->key, lb->recno)) << "round " << round << " step " << step;
      lb = nx;
    }
  }
  EXPECT_EQ(reader->all(), entriesOf(model));
}

TEST_F(NtxSharing, ConcurrentWritersLoseNothing) {
  const auto path = file("c.ntx");
  NtxFile::build(path, "KODE", 8, 0, false, {});
  constexpr uint32_t kWriters = 4, kEach = 600;
  std::vector<pid_t> children;
  for (uint32_t w = 0; w < kWriters; ++w) {
    children.push_back(startProcess([&, w] {
      auto mine = NtxFile::open(path);
      for (uint32_t i = 0; i < kEach; ++i) {
        // Interleaved keys so that writers split the same pages; every
        // writer also removes and re-adds some of its own entries.
        const uint32_t recno = i * kWriters + w + 1;
        mine->insert(key8(recno % 97), recno);
        if (i % 5 == 4) {
          const uint32_t old = (i - 2) * kWriters + w + 1;
          if (!mine->remove(key8(old % 97), old)) return 5;
          mine->insert(key8(old % 97), old);
        }
        if (i % 50 == 0 && !mine->lowerBound(key8(recno % 97)).has_value()) return 6;
      }
      return 0;
    }));
  }
  for (pid_t pid : children) EXPECT_EQ(waitProcess(pid), 0);
  auto ntx = NtxFile::open(path);
  Model want;
  for (uint32_t r = 1; r <= kWriters * kEach; ++r) want.insert({key8(r % 97), r});
  EXPECT_EQ(ntx->all(), entriesOf(want));
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::dbf::test
