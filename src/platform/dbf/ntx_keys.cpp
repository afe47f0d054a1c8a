/*
 * Collects index entries as fixed-width byte slots in one string and sorts them in place. Each
 * slot holds the key, zero padding and a big-endian record number, so a byte comparison of whole
 * slots orders by key, then record number. sort picks a comparator built for the slot width, or a
 * permutation sort for wide slots, and then drops adjacent repeats.
 */
#include "platform/dbf/ntx_keys.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace bjadi::dbf {
namespace {

constexpr size_t kLargestInlineSlot = 72;

template <size_t S>
struct Slot {
  unsigned char b[S];
};

// Byte-swapping the loaded words makes the integer comparison agree with an unsigned byte
// comparison of the first eight bytes; memcmp settles the remaining S - 8 bytes.
template <size_t S>
bool slotLess(const Slot<S>& a, const Slot<S>& b) {
  // Most keys differ in their first eight bytes.
  uint64_t x, y;
  std::memcpy(&x, a.b, 8);
  std::memcpy(&y, b.b, 8);
  if (x != y) return __builtin_bswap64(x) < __builtin_bswap64(y);
  return std::memcmp(a.b + 8, b.b + 8, S - 8) < 0;
}

template <size_t S>
void sortSlots(std::string& bytes) {
  auto* first = reinterpret_cast<Slot<S>*>(bytes.data());
  std::sort(first, first + bytes.size() / S, slotLess<S>);
}

// Sorts slots of any stride through a permutation (keys wider than the
// inline sizes are rare: long character indexes).
void sortAnyStride(std::string& bytes, size_t stride) {
  const size_t n = bytes.size() / stride;
  std::vector<uint32_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = uint32_t(i);
  const char* base = bytes.data();
  std::sort(order.begin(), order.end(),
            [&](uint32_t a, uint32_t b) { return std::memcmp(base + a * stride, base + b * stride, stride) < 0; });
  std::string sorted(bytes.size(), '\0');
  for (size_t i = 0; i < n; ++i) std::memcpy(sorted.data() + i * stride, base + order[i] * stride, stride);
  bytes.swap(sorted);
}

using SlotSorter = void (*)(std::string&);

// sortSlots<8>, sortSlots<16>, ... up to the largest inline slot.
template <size_t... I>
constexpr std::array<SlotSorter, sizeof...(I)> slotSorters(std::index_sequence<I...>) {
  return {&sortSlots<(I + 1) * 8>...};
}

void sortByStride(std::string& bytes, size_t stride) {
  static constexpr auto sorters = slotSorters(std::make_index_sequence<kLargestInlineSlot / 8>{});
  // Stride is at least 8, so stride / 8 - 1 indexes the 9 sorters (widths 8 to 72). A 10-byte key
  // gives stride (10 + 4 + 7) / 8 * 8 = 16 and sorter 1, while a stride of 80 falls past the
  // table.
  if (stride / 8 - 1 < sorters.size())
    sorters[stride / 8 - 1](bytes);
  else
    sortAnyStride(bytes, stride);
}

}  // namespace

NtxKeys::NtxKeys(uint16_t keySize) : keySize_(keySize), stride_((size_t(keySize) + 4 + 7) / 8 * 8) {}

NtxKeys::NtxKeys(uint16_t keySize, const std::vector<NtxEntry>& entries) : NtxKeys(keySize) {
  reserve(entries.size());
  for (const NtxEntry& e : entries) add(e.key, e.recno);
}

void NtxKeys::add(std::string_view key, uint32_t recno) {
  if (key.size() != keySize_) throw std::invalid_argument("ntx build: key of " + std::to_string(key.size()) + " bytes");
  const size_t at = slots_.size();
  slots_.resize(at + stride_, '\0');
  char* slot = slots_.data() + at;
  std::memcpy(slot, key.data(), key.size());
  const unsigned char be[4] = {uint8_t(recno >> 24), uint8_t(recno >> 16), uint8_t(recno >> 8), uint8_t(recno)};
  // Big-endian bytes compare in numeric order; the gap between key and record number stays zero
  // from resize.
  std::memcpy(slot + stride_ - 4, be, 4);
}

uint32_t NtxKeys::recno(size_t i) const {
  const auto* p = reinterpret_cast<const unsigned char*>(slots_.data() + i * stride_ + stride_ - 4);
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

void NtxKeys::sort(bool unique) {
  sortByStride(slots_, stride_);
  // Equal slots are the same entry twice; with `unique`, equal keys too.
  const size_t same = unique ? keySize_ : stride_;
  size_t kept = 0;
  for (size_t i = 0; i < size(); ++i) {
    const char* slot = slots_.data() + i * stride_;
    // Repeats are adjacent after sorting. With unique only the key bytes are compared, so the
    // first slot of a run stays, and it has the lowest record number.
    if (kept > 0 && std::memcmp(slots_.data() + (kept - 1) * stride_, slot, same) == 0) continue;
    if (kept != i) std::memcpy(slots_.data() + kept * stride_, slot, stride_);
    ++kept;
  }
  slots_.resize(kept * stride_);
}

}  // namespace bjadi::dbf
