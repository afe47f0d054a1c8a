// Pages emptied by merges go on the free list and are used again, so a
// long run of inserts, key changes and deletes loses no page; a page that is
// in neither the tree nor the free list is reported by verify().
#include <random>
#include <set>

#include "ntx_test_util.h"
#include "platform/dbf/ntx_file.h"

namespace bjadi::dbf {
namespace {

class NtxFreePagesTest : public test::ScratchDir {};

TEST_F(NtxFreePagesTest, FreedPagesAreReusedAndNoneIsLost) {
  auto ntx = NtxFile::build(file("A.NTX"), "KODE", 10, 0, false, {});
  std::mt19937 random(11);
  std::set<std::pair<std::string, uint32_t>> held;
  uint64_t largest = 0;
  for (int round = 0; round < 3; ++round) {
    for (uint32_t r = 1; r <= 3000; ++r) {
      const std::string key = test::padded("K" + std::to_string(random() % 5000), 10);
      ntx->insert(key, r + 3000 * round);
      held.insert({key, r + 3000 * round});
    }
    // Key changes and deletes, until the tree is small again.
    while (held.size() > 300) {
      auto it = held.begin();
      std::advance(it, random() % held.size());
      if (random() % 4 == 0) {
        const std::string moved = test::padded("M" + std::to_string(random() % 5000), 10);
        ASSERT_TRUE(ntx->replaceKey(it->first, moved, it->second));
        held.insert({moved, it->second});
      } else {
        ASSERT_TRUE(ntx->remove(it->first, it->second));
      }
      held.erase(it);
    }
    const auto problems = ntx->verify();
    ASSERT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    const uint64_t size = std::filesystem::file_size(file("A.NTX"));
    if (round == 0) largest = size;
    // Later rounds fill the pages the first one freed.
    EXPECT_LE(size, largest + 8 * 1024) << "round " << round;
  }
  EXPECT_EQ(ntx->all().size(), held.size());
}

TEST_F(NtxFreePagesTest, APageOutsideTreeAndFreeListIsReported) {
  std::vector<NtxEntry> entries;
  for (uint32_t r = 1; r <= 500; ++r) entries.push_back({test::padded("K" + std::to_string(r), 10), r});
  NtxFile::build(file("A.NTX"), "KODE", 10, 0, false, entries);
  auto bytes = test::readBytes(file("A.NTX"));
  bytes.resize(bytes.size() + 1024, 0);
  test::writeBytes(file("A.NTX"), bytes);
  const auto problems = NtxFile::open(file("A.NTX"))->verify();
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find("tidak ada di pohon maupun di daftar halaman bebas"), std::string::npos) << problems[0];
}

}  // namespace
}  // namespace bjadi::dbf
