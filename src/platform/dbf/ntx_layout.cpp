/*
 * Translates NTX header and item pages between their little-endian on-disk bytes and the Header
 * and Node structures. The parsers check counts, offsets and pointers against the page and the
 * file size, and throw through damaged on the first problem they find. The writers zero the whole
 * page first and lay slots out in plain order.
 */
#include "platform/dbf/ntx_layout.h"

#include <algorithm>
#include <bitset>
#include <cstdio>
#include <cstring>

#include "platform/dbf/dbf.h"

namespace bjadi::dbf::ntx {
namespace {

// All multi-byte fields are little-endian.
uint16_t get16(std::span<const uint8_t> b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }
uint32_t get32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
void put16(std::span<uint8_t> b, size_t at, uint16_t v) {
  b[at] = uint8_t(v);
  b[at + 1] = uint8_t(v >> 8);
}
void put32(std::span<uint8_t> b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// Offset of the first slot: after the key count and max+1 slot offsets.
size_t slotBase(uint16_t maxKeys) { return 2 + 2 * (size_t(maxKeys) + 1); }

// Example: maxKeys 50 and itemSize 18 need 104 + 51 * 18 = 1022 bytes, which fits.
bool pageFits(uint16_t maxKeys, uint16_t itemSize) {
  return slotBase(maxKeys) + (size_t(maxKeys) + 1) * itemSize <= kPageSize;
}

// 24 bytes hold the 0x prefix, up to 16 hex digits and the terminator.
std::string hex(uint64_t v) {
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%llx", static_cast<unsigned long long>(v));
  return buf;
}

}  // namespace

// Example: keySize 8 gives 1022 / 18 - 1 = 55, cut to the even 54; keySize 10 gives 1022 / 20 - 1
// = 50.
uint16_t maxKeysFor(uint16_t keySize) {
  if (keySize == 0) return 0;
  int max = 1022 / (keySize + 10) - 1;
  max &= ~1;
  return max >= 2 ? uint16_t(max) : 0;
}

void damaged(const std::filesystem::path& file, const std::string& detail) {
  throw Error(file, "indeks rusak (" + detail + "); bangun ulang indeks (bjadi-admin reindex)");
}

Header parseHeader(std::span<const uint8_t> page, uint64_t fileSize, const std::filesystem::path& file) {
  if (page.size() < kPageSize || fileSize < kPageSize) damaged(file, "kepala berkas terpotong");
  Header h;
  h.signature = get16(page, 0);
  h.version = get16(page, 2);
  h.root = get32(page, 4);
  h.freePage = get32(page, 8);
  h.itemSize = get16(page, 12);
  h.keySize = get16(page, 14);
  h.decimals = get16(page, 16);
  h.maxKeys = get16(page, 18);
  h.halfPage = get16(page, 20);
  const char* expr = reinterpret_cast<const char*>(page.data() + 22);
  h.expression.assign(expr, strnlen(expr, kExpressionSize));
  // The expression takes at most 256 bytes from offset 22 and need not be zero-terminated; the
  // unique flag sits at byte 278.
  h.unique = page[278] != 0;

  if (h.signature != kSignature) damaged(file, "tanda berkas " + std::to_string(h.signature) + " bukan NTX");
  if (h.keySize == 0 || h.itemSize != h.keySize + 8)
    damaged(file, "panjang kunci " + std::to_string(h.keySize) + " / item " + std::to_string(h.itemSize));
  // Other writers may choose fewer keys per page than we would; any count
  // that fits the page and leaves room for a split is readable.
  if (h.maxKeys < 2 || !pageFits(h.maxKeys, h.itemSize))
    damaged(file, "jumlah kunci per halaman " + std::to_string(h.maxKeys));
  if (h.halfPage < 1 || h.halfPage > h.maxKeys / 2)
    damaged(file, "setengah halaman " + std::to_string(h.halfPage));
  // The root must be a whole page past the header and lie wholly inside the file.
  if (h.root < kPageSize || h.root % kPageSize != 0 || uint64_t(h.root) + kPageSize > fileSize)
    damaged(file, "akar di " + hex(h.root) + " di luar berkas");
  return h;
}

void writeHeader(const Header& h, std::span<uint8_t> page) {
  // Zeroing the full page also clears the update mark at offset 1023, so writing the header is the
  // step that commits a logged change.
  std::fill(page.begin(), page.begin() + kPageSize, uint8_t(0));
  put16(page, 0, h.signature);
  put16(page, 2, h.version);
  put32(page, 4, h.root);
  put32(page, 8, h.freePage);
  put16(page, 12, h.itemSize);
  put16(page, 14, h.keySize);
  put16(page, 16, h.decimals);
  put16(page, 18, h.maxKeys);
  put16(page, 20, h.halfPage);
  // At most 255 expression bytes are copied, so the zeroed page keeps a terminator.
  std::memcpy(page.data() + 22, h.expression.data(), std::min(h.expression.size(), kExpressionSize - 1));
  page[278] = h.unique ? 1 : 0;
}

Node parsePage(std::span<const uint8_t> page, const Header& h, uint64_t fileSize,
               const std::filesystem::path& file) {
  if (page.size() < kPageSize) damaged(file, "halaman terpotong");
  const uint16_t n = get16(page, 0);
  if (n > h.maxKeys) damaged(file, "halaman berisi " + std::to_string(n) + " kunci, lebih dari " + std::to_string(h.maxKeys));
  const size_t base = slotBase(h.maxKeys);
  // Tracks slot start offsets to reject two offset-table entries naming the same slot.
  std::bitset<kPageSize> used;
  Node node;
  node.child.resize(n + 1);
  node.rec.resize(n);
  node.keys.resize(size_t(n) * h.keySize);
  // Reads n + 1 offsets. Slot n carries only the rightmost child, so its record number and key are
  // not read.
  for (size_t i = 0; i <= n; ++i) {
    const size_t off = get16(page, 2 + 2 * i);
    if (off < base || off + h.itemSize > kPageSize) damaged(file, "posisi slot " + std::to_string(off) + " di luar halaman");
    if (used.test(off)) damaged(file, "dua kunci memakai slot yang sama");
    used.set(off);
    node.child[i] = get32(page, off);
    if (i < n) {
      node.rec[i] = get32(page, off + 4);
      std::memcpy(node.keys.data() + i * h.keySize, page.data() + off + 8, h.keySize);
    }
  }
  // The first child decides leaf or interior, and every child must agree. Interior pointers must
  // also be page-aligned and lie inside the file.
  const bool leaf = node.child[0] == 0;
  for (uint32_t c : node.child) {
    if (leaf ? c != 0 : c == 0) damaged(file, "halaman mencampur daun dan cabang");
    if (!leaf && (c % kPageSize != 0 || uint64_t(c) + kPageSize > fileSize))
      damaged(file, "penunjuk halaman " + hex(c) + " di luar berkas");
  }
  return node;
}

void writePage(const Node& node, const Header& h, std::span<uint8_t> page) {
  std::fill(page.begin(), page.begin() + kPageSize, uint8_t(0));
  const size_t n = node.size();
  const size_t base = slotBase(h.maxKeys);
  put16(page, 0, uint16_t(n));
  // All maxKeys + 1 offsets are written, even past n, so parsePage finds a full offset table;
  // unused slots stay zero.
  for (size_t i = 0; i <= h.maxKeys; ++i) {
    const size_t off = base + i * h.itemSize;
    put16(page, 2 + 2 * i, uint16_t(off));
    if (i <= n) put32(page, off, node.child[i]);
    if (i < n) {
      put32(page, off + 4, node.rec[i]);
      std::memcpy(page.data() + off + 8, node.key(i, h.keySize), h.keySize);
    }
  }
}

}  // namespace bjadi::dbf::ntx
