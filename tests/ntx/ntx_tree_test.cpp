// The B-tree against a sorted-set model: random inserts and removes with many
// equal keys, bulk builds of every size, lookups from random positions.
#include <random>

#include "ntx_test_util.h"

namespace bjadi::dbf::test {
namespace {

class NtxTree : public ScratchDir {
 protected:
  // Compares every way of reading the index with the model.
  void expectMatches(NtxFile& ntx, const Model& model, std::mt19937& rng) {
    ASSERT_EQ(ntx.verify(), std::vector<std::string>{});
    ASSERT_EQ(ntx.all(), entriesOf(model));
    EXPECT_EQ(ntx.first(), entryAt(model, model.begin()));
    EXPECT_EQ(ntx.last(), model.empty() ? std::nullopt : entryAt(model, std::prev(model.end())));
    const uint16_t ks = ntx.keySize();
    for (int probe = 0; probe < 20; ++probe) {
      // A prefix seek finds the first key that, over the prefix's length, is >= it.
      const std::string prefix = randomText(rng, rng() % 4);
      auto want = std::find_if(model.begin(), model.end(),
                               [&](const auto& e) { return e.first.compare(0, prefix.size(), prefix) >= 0; });
      EXPECT_EQ(ntx.lowerBound(prefix), entryAt(model, want)) << "prefix '" << prefix << "'";

      // next/prev from positions that may or may not be in the index.
      const std::pair<std::string, uint32_t> at{padded(randomText(rng, 1 + rng() % 3), ks), uint32_t(rng() % 60)};
      const NtxEntry pos{at.first, at.second};
      EXPECT_EQ(ntx.next(pos), entryAt(model, model.upper_bound(at)));
      auto lb = model.lower_bound(at);
      EXPECT_EQ(ntx.prev(pos), lb == model.begin() ? std::nullopt : entryAt(model, std::prev(lb)));
    }
    // Walking forward and backward entry by entry visits the whole model.
    if (!model.empty()) {
      auto e = ntx.first();
      for (const auto& [k, r] : model) {
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(*e, (NtxEntry{k, r}));
        e = ntx.next(*e);
      }
      EXPECT_FALSE(e.has_value());
      e = ntx.last();
      for (auto it = model.rbegin(); it != model.rend(); ++it) {
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(*e, (NtxEntry{it->first, it->second}));
        e = ntx.prev(*e);
      }
      EXPECT_FALSE(e.has_value());
    }
  }

  // Text over a small alphabet, so that equal keys and shared prefixes are common.
  static std::string randomText(std::mt19937& rng, size_t len) {
    std::string s;
    for (size_t i = 0; i < len; ++i) s += char('A' + rng() % 3);
    return s;
  }
};

// Key sizes giving 2, 4, 8 and 50 keys per page: the small pages make deep trees.
struct TreeShape {
  uint16_t keySize;
  uint16_t maxKeys;
};

class NtxTreeShapes : public NtxTree, public ::testing::WithParamInterface<TreeShape> {};

TEST_P(NtxTreeShapes, RandomInsertsAndRemovesMatchModel) {
  const uint16_t ks = GetParam().keySize;
  std::mt19937 rng(ks);
  auto ntx = NtxFile::build(file("t.ntx"), "KODE", ks, 0, false, {});
  Model model;
  for (int batch = 0; batch < 30; ++batch) {
    for (int op = 0; op < 120; ++op) {
      // A third of the entries share one key, in long runs of record numbers.
      const std::string key = padded(rng() % 3 == 0 ? "AAA" : randomText(rng, 1 + rng() % 3), ks);
      const uint32_t recno = uint32_t(rng() % 60);
      if (rng() % 5 < 3 || model.empty()) {
        ntx->insert(key, recno);
        model.insert({key, recno});
      } else {
        // Remove a present entry most of the time, sometimes an absent one.
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        const bool present = rng() % 4 != 0;
        const std::pair<std::string, uint32_t> victim = present ? *it : std::pair{key, recno + 1000};
        EXPECT_EQ(ntx->remove(victim.first, victim.second), model.erase(victim) == 1);
      }
    }
    expectMatches(*ntx, model, rng);
    if (HasFatalFailure()) return;
  }
  // Empty it again: the root collapses down to one empty leaf.
  for (const auto& [k, r] : Model(model)) {
    ASSERT_TRUE(ntx->remove(k, r));
    model.erase({k, r});
  }
  expectMatches(*ntx, model, rng);
}

TEST_P(NtxTreeShapes, BulkBuildOfEverySizeIsSoundAndStaysSound) {
  const uint16_t ks = GetParam().keySize;
  const int m = GetParam().maxKeys;
  std::mt19937 rng(ks + 1);
  // Sizes around the page and level boundaries of this page size.
  std::vector<size_t> sizes{0, 1, 2, size_t(m / 2), size_t(m), size_t(m + 1), size_t(m + 2),
                            size_t((m + 1) * (m + 1)), 1000, 3001};
  for (size_t n : sizes) {
    SCOPED_TRACE("entries: " + std::to_string(n));
    Model model;
    std::vector<NtxEntry> entries;
    while (model.size() < n) {
      NtxEntry e{padded(randomText(rng, 1 + rng() % 4), ks), uint32_t(rng() % 100000)};
      if (model.insert({e.key, e.recno}).second) entries.push_back(e);
    }
    if (n > 2) entries.push_back(entries.front());  // a duplicate is kept once
    auto ntx = NtxFile::build(file("b.ntx"), "NAMA", ks, 0, false, entries);
    expectMatches(*ntx, model, rng);
    for (int i = 0; i < 200; ++i) {
      NtxEntry e{padded(randomText(rng, 1 + rng() % 4), ks), uint32_t(rng() % 100)};
      ntx->insert(e.key, e.recno);
      model.insert({e.key, e.recno});
      if (!model.empty() && i % 2 == 0) {
        auto it = model.begin();
        std::advance(it, rng() % model.size());
        ASSERT_TRUE(ntx->remove(it->first, it->second));
        model.erase(it);
      }
    }
    expectMatches(*ntx, model, rng);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(PageSizes, NtxTreeShapes,
                         ::testing::Values(TreeShape{320, 2}, TreeShape{150, 4}, TreeShape{90, 8},
                                           TreeShape{10, 50}),
                         [](const auto& info) { return "key" + std::to_string(info.param.keySize); });

TEST_F(NtxTree, ReplaceKeyMovesTheRecordInOneStep) {
  auto ntx = NtxFile::build(file("r.ntx"), "KODE", 4, 0, false, {{"AAAA", 1}, {"BBBB", 2}});
  EXPECT_TRUE(ntx->replaceKey("AAAA", "CCCC", 1));
  EXPECT_FALSE(ntx->replaceKey("ZZZZ", "DDDD", 3));  // absent: the new entry is still added
  EXPECT_TRUE(ntx->replaceKey("BBBB", "BBBB", 2));
  EXPECT_EQ(ntx->all(), (std::vector<NtxEntry>{{"BBBB", 2}, {"CCCC", 1}, {"DDDD", 3}}));
  EXPECT_THROW(ntx->insert("TOO LONG", 4), std::invalid_argument);
}

TEST_F(NtxTree, UniqueIndexKeepsTheFirstRecordOfEachKey) {
  auto ntx = NtxFile::build(file("u.ntx"), "KODE", 2, 0, true, {{"BB", 7}, {"AA", 5}, {"BB", 3}});
  EXPECT_TRUE(ntx->unique());
  ntx->insert("AA", 1);
  ntx->insert("CC", 9);
  EXPECT_EQ(ntx->all(), (std::vector<NtxEntry>{{"AA", 5}, {"BB", 3}, {"CC", 9}}));
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
}

TEST_F(NtxTree, LargeBulkBuildFillsPagesAndWalksInOrder) {
  const uint16_t ks = 10;
  std::vector<NtxEntry> entries;
  std::mt19937 rng(7);
  for (uint32_t i = 1; i <= 200000; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%010u", uint32_t(rng() % 50000));
    entries.push_back({key, i});
  }
  auto ntx = NtxFile::build(file("big.ntx"), "KODE", ks, 0, false, entries);
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
  const auto all = ntx->all();
  ASSERT_EQ(all.size(), entries.size());
  EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), [](const NtxEntry& a, const NtxEntry& b) {
    return a.key != b.key ? a.key < b.key : a.recno < b.recno;
  }));
  // About four fifths full: 200000 entries of 18-byte items need ~5000 pages.
  const auto size = std::filesystem::file_size(ntx->path());
  EXPECT_LT(size, 6000u * 1024);
  EXPECT_GT(size, 4000u * 1024);
}

TEST_F(NtxTree, AnIndexLargerThanThePageCacheStillAnswersRight) {
  // 320-byte keys leave one or two keys per page: 30000 entries make more
  // pages than one handle keeps in memory.
  const uint16_t ks = 320;
  std::mt19937 rng(11);
  Model model;
  std::vector<NtxEntry> entries;
  for (uint32_t i = 1; i <= 30000; ++i) {
    entries.push_back({padded(std::to_string(rng() % 5000), ks), i});
    model.insert({entries.back().key, i});
  }
  auto ntx = NtxFile::build(file("wide.ntx"), "NAMA", ks, 0, false, entries);
  EXPECT_GT(std::filesystem::file_size(ntx->path()), 20000u * 1024);
  for (int round = 0; round < 2; ++round) {
    ASSERT_EQ(ntx->all(), entriesOf(model));
    for (int i = 0; i < 200; ++i) {
      const std::string prefix = std::to_string(rng() % 5000);
      auto want = std::find_if(model.begin(), model.end(),
                               [&](const auto& e) { return e.first.compare(0, prefix.size(), prefix) >= 0; });
      ASSERT_EQ(ntx->lowerBound(prefix), entryAt(model, want));
      const NtxEntry added{padded(prefix, ks), 40000 + uint32_t(round * 1000 + i)};
      ntx->insert(added.key, added.recno);
      model.insert({added.key, added.recno});
    }
  }
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::dbf::test
