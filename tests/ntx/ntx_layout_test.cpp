// The bytes on disk: header fields at their offsets, page layout, and a file
// laid out by hand the way another NTX writer may lay it out.
#include "ntx_test_util.h"

namespace bjadi::dbf::test {
namespace {

using NtxLayout = ScratchDir;

std::string key10(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "K%02d", i);
  return padded(buf, 10);
}

TEST_F(NtxLayout, HeaderFieldsSitAtTheirOffsets) {
  const auto path = file("h.ntx");
  NtxFile::build(path, "KODE+GUDANG", 10, 2, true, {{key10(1), 7}});
  const auto b = readBytes(path);
  ASSERT_EQ(b.size(), 2048u);
  EXPECT_EQ(get16(b, 0), 6);        // signature
  EXPECT_EQ(get32(b, 4), 1024u);    // root
  EXPECT_EQ(get32(b, 8), 0u);       // no free page list
  EXPECT_EQ(get16(b, 12), 18);      // item size
  EXPECT_EQ(get16(b, 14), 10);      // key size
  EXPECT_EQ(get16(b, 16), 2);       // key decimals
  EXPECT_EQ(get16(b, 18), 50);      // keys per page
  EXPECT_EQ(get16(b, 20), 25);      // half page
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[22])), "KODE+GUDANG");
  EXPECT_EQ(b[278], 1);             // unique
  for (size_t i = 22 + 11; i < 1024; ++i) {
    if (i == 278) continue;
    ASSERT_EQ(b[i], 0) << "offset " << i;
  }

  // Keys per page and half page follow from the key size alone.
  for (auto [ks, max] : {std::pair{10, 50}, {14, 40}, {18, 34}, {22, 30}}) {
    NtxFile::build(file("m.ntx"), "K", uint16_t(ks), 0, false, {});
    const auto m = readBytes(file("m.ntx"));
    EXPECT_EQ(get16(m, 18), max) << "key size " << ks;
    EXPECT_EQ(get16(m, 20), max / 2) << "key size " << ks;
  }
}

TEST_F(NtxLayout, ItemPageHoldsOffsetTableAndSlots) {
  const auto path = file("p.ntx");
  NtxFile::build(path, "KODE", 10, 0, false, {{key10(2), 20}, {key10(1), 10}, {key10(3), 30}});
  const auto b = readBytes(path);
  const size_t page = 1024, base = 2 + 2 * 51;
  EXPECT_EQ(get16(b, page), 3);  // keys in the page
  for (int i = 0; i <= 50; ++i) EXPECT_EQ(get16(b, page + 2 + 2 * i), base + i * 18);
  for (int i = 0; i < 3; ++i) {
    const size_t slot = page + base + i * 18;
    EXPECT_EQ(get32(b, slot), 0u);  // leaf: no child
    EXPECT_EQ(get32(b, slot + 4), uint32_t(10 * (i + 1)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[slot + 8]), 10), key10(i + 1));
  }
}

TEST_F(NtxLayout, WritesBumpTheVersionAndRootSplitsAppendANewRoot) {
  const auto path = file("v.ntx");
  auto ntx = NtxFile::build(path, "KODE", 10, 0, false, {});
  const uint16_t v0 = get16(readBytes(path), 2);
  for (int i = 0; i < 50; ++i) ntx->insert(key10(i), uint32_t(i + 1));
  auto b = readBytes(path);
  EXPECT_EQ(get16(b, 2), uint16_t(v0 + 50));
  EXPECT_EQ(b.size(), 2048u);  // one full leaf
  ntx->insert(key10(50), 51);  // the 51st key splits the root leaf
  b = readBytes(path);
  EXPECT_EQ(b.size(), 4096u);
  EXPECT_EQ(get32(b, 4), 3072u);  // new root appended after the new right leaf
  EXPECT_EQ(get16(b, 3072), 1);
  EXPECT_EQ(get16(b, 1024), 25);
  EXPECT_EQ(get16(b, 2048), 25);
  EXPECT_FALSE(ntx->remove(key10(99), 1));  // no change, no new version
  EXPECT_EQ(get16(readBytes(path), 2), uint16_t(v0 + 51));

  // The counter wraps.
  put16(b, 2, 0xFFFF);
  writeBytes(path, b);
  ntx->insert(key10(60), 60);
  EXPECT_EQ(get16(readBytes(path), 2), 0);
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
}

// A two-level file as another program may write it: the root last, the right
// leaf before the left one, slots used from the end of the page backwards,
// a lower-case expression, and leftover bytes in unused slots.
std::vector<uint8_t> handMadeFile() {
  const size_t ks = 10, item = 18, max = 50, base = 2 + 2 * (max + 1);
  std::vector<uint8_t> b(4 * 1024, 0);
  put16(b, 0, 6);
  put16(b, 2, 41);
  put32(b, 4, 3072);
  put16(b, 12, item);
  put16(b, 14, ks);
  put16(b, 18, max);
  put16(b, 20, max / 2);
  const std::string expr = "kode";
  std::copy(expr.begin(), expr.end(), b.begin() + 22);

  // Writes one page: entries (child, recno, key) plus the rightmost child.
  auto page = [&](size_t at, const std::vector<std::tuple<uint32_t, uint32_t, std::string>>& items, uint32_t right) {
    put16(b, at, uint16_t(items.size()));
    for (size_t i = 0; i <= max; ++i) {
      const size_t off = base + (max - i) * item;  // reversed slot order
      put16(b, at + 2 + 2 * i, uint16_t(off));
      if (i < items.size()) {
        put32(b, at + off, std::get<0>(items[i]));
        put32(b, at + off + 4, std::get<1>(items[i]));
        std::copy(std::get<2>(items[i]).begin(), std::get<2>(items[i]).end(), b.begin() + at + off + 8);
      } else if (i == items.size()) {
        put32(b, at + off, right);
        put32(b, at + off + 4, 0xDEADBEEF);  // meaningless in the rightmost slot
      } else {
        b[at + off + 8] = 'x';  // stale bytes in a free slot
      }
    }
  };
  std::vector<std::tuple<uint32_t, uint32_t, std::string>> left, right;
  for (int i = 0; i < 25; ++i) left.emplace_back(0, i + 1, key10(i));
  for (int i = 26; i <= 50; ++i) right.emplace_back(0, i + 1, key10(i));
  page(2048, left, 0);
  page(1024, right, 0);
  page(3072, {{2048, 26, key10(25)}}, 1024);
  return b;
}

TEST_F(NtxLayout, FileWrittenByAnotherProgramOpensWalksAndTakesChanges) {
  const auto path = file("other.ntx");
  writeBytes(path, handMadeFile());
  auto ntx = NtxFile::open(path);
  EXPECT_EQ(ntx->expression(), "kode");
  EXPECT_EQ(ntx->keySize(), 10);
  std::vector<NtxEntry> want;
  for (int i = 0; i <= 50; ++i) want.push_back({key10(i), uint32_t(i + 1)});
  EXPECT_EQ(ntx->all(), want);
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
  EXPECT_EQ(ntx->lowerBound("K3"), want[30]);
  EXPECT_EQ(ntx->lowerBound("K25"), want[25]);
  EXPECT_EQ(ntx->next(want[24]), want[25]);
  EXPECT_EQ(ntx->prev(want[26]), want[25]);
  EXPECT_EQ(ntx->last(), want[50]);

  // Removing the root's key takes its predecessor up and merges the leaves.
  ASSERT_TRUE(ntx->remove(key10(25), 26));
  ntx->insert(key10(99), 100);
  want.erase(want.begin() + 25);
  want.push_back({key10(99), 100});
  EXPECT_EQ(ntx->all(), want);
  EXPECT_EQ(ntx->verify(), std::vector<std::string>{});
  EXPECT_EQ(get16(readBytes(path), 2), 43);
  EXPECT_EQ(NtxFile::open(path)->all(), want);
}

}  // namespace
}  // namespace bjadi::dbf::test
