// Keys collected for building an index sort by key, then record number, at
// every key width (the narrow widths sort in place, the wide ones through a
// permutation), and lose repeats exactly as the index needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>

#include "platform/dbf/ntx_keys.h"

namespace bjadi::dbf {
namespace {

std::vector<NtxEntry> reference(std::vector<NtxEntry> v, bool unique) {
  std::sort(v.begin(), v.end(), [](const NtxEntry& a, const NtxEntry& b) {
    return std::tie(a.key, a.recno) < std::tie(b.key, b.recno);
  });
  v.erase(std::unique(v.begin(), v.end(),
                      [&](const NtxEntry& a, const NtxEntry& b) { return a.key == b.key && (unique || a.recno == b.recno); }),
          v.end());
  return v;
}

TEST(NtxKeysTest, SortsAndDropsRepeatsAtEveryWidth) {
  std::mt19937 random(7);
  for (uint16_t width : {1, 4, 8, 10, 22, 60, 68, 69, 100, 250}) {
    for (bool unique : {false, true}) {
      SCOPED_TRACE(std::to_string(width) + (unique ? " unique" : ""));
      // Few distinct bytes, so that keys repeat and share long prefixes;
      // bytes above 127 must order as unsigned.
      const std::string alphabet = std::string("A ") + char(0xC9) + char(0x01);
      std::vector<NtxEntry> entries;
      for (int i = 0; i < 3000; ++i) {
        std::string key(width, 'A');
        for (int j = std::max(0, width - 3); j < width; ++j) key[j] = alphabet[random() % alphabet.size()];
        if (random() % 2) key[0] = alphabet[random() % alphabet.size()];
        entries.push_back({key, uint32_t(random() % 200000 + 1)});
      }
      entries.push_back(entries[5]);  // the same entry twice
      NtxKeys keys(width, entries);
      keys.sort(unique);
      std::vector<NtxEntry> got;
      for (size_t i = 0; i < keys.size(); ++i) got.push_back({std::string(keys.key(i)), keys.recno(i)});
      EXPECT_EQ(got, reference(entries, unique));
    }
  }
}

TEST(NtxKeysTest, RefusesAKeyOfTheWrongWidth) {
  NtxKeys keys(4);
  EXPECT_THROW(keys.add("ABC", 1), std::invalid_argument);
}

}  // namespace
}  // namespace bjadi::dbf
