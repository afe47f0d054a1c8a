// Byte layout of NTX index files: the header page and the item pages, read
// from raw bytes (with every bound checked) and written back.
//
// Pages are 1024 bytes at file offsets that are multiples of 1024; page 0 is
// the header. An item page holds n keys and n+1 child pointers: an offset
// table of max+1 slot offsets, then max+1 slots of (child, record number, key).
// Slot offsets[i] (i < n) holds key i and the subtree before it; slot
// offsets[n] holds only the rightmost child.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace bjadi::dbf::ntx {

inline constexpr uint32_t kPageSize = 1024;
inline constexpr uint16_t kSignature = 6;
inline constexpr size_t kExpressionSize = 256;

// A byte of the header page's zero tail that a writer sets while a change
// through the change log (ntx_change_log.h) is being written, and clears
// with the header write that commits it. A writer killed in between leaves
// it set, and the next writer settles the change from the log. Other
// programs write the tail as zeros, which reads as "no change pending".
// The layout of the whole file: doc/file_formats.md.
inline constexpr uint32_t kUpdateMarkOffset = kPageSize - 1;

// Deepest tree accepted while walking: a sound tree of 2^32 entries with the
// smallest page fan-out is far shallower, so anything deeper is a loop.
inline constexpr int kMaxDepth = 40;

// Keys per page for a key size: 1022 / (keySize + 10) - 1, rounded down to
// an even number; 0 when a key of that size leaves no room for two keys.
uint16_t maxKeysFor(uint16_t keySize);

struct Header {
  uint16_t signature = kSignature;
  uint16_t version = 0;
  uint32_t root = 0;
  uint32_t freePage = 0;
  uint16_t itemSize = 0;
  uint16_t keySize = 0;
  uint16_t decimals = 0;
  uint16_t maxKeys = 0;
  uint16_t halfPage = 0;
  std::string expression;
  bool unique = false;
};

// One item page in memory. keys holds n keys of keySize bytes back to back;
// child has n+1 entries (all 0 in a leaf).
struct Node {
  std::vector<uint32_t> child{0};
  std::vector<uint32_t> rec;
  std::string keys;

  size_t size() const { return rec.size(); }
  bool leaf() const { return child[0] == 0; }
  const char* key(size_t i, uint16_t keySize) const { return keys.data() + i * keySize; }
};

// Throws dbf::Error naming the file, with the advice that rebuilding the
// index mends it.
[[noreturn]] void damaged(const std::filesystem::path& file, const std::string& detail);

// Reads and checks a header page (at least kPageSize bytes). fileSize is the
// size of the whole file, used to check the root offset.
Header parseHeader(std::span<const uint8_t> page, uint64_t fileSize, const std::filesystem::path& file);
// Writes a full header page.
void writeHeader(const Header& header, std::span<uint8_t> page);

// Reads and checks one item page: key count, slot offsets inside the page
// and distinct, child pointers page-aligned inside the file, a page either
// all leaf or all interior.
Node parsePage(std::span<const uint8_t> page, const Header& header, uint64_t fileSize,
               const std::filesystem::path& file);
// Writes a full item page with its slots in plain order (offset i -> slot i).
void writePage(const Node& node, const Header& header, std::span<uint8_t> page);

}  // namespace bjadi::dbf::ntx
