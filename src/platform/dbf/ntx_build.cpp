/*
 * Lays out an NTX tree from sorted entries by splitting the entry range recursively from the root,
 * so that every leaf sits at the same height. Each page is emitted only after all its children, so
 * child offsets are known when the parent is written. Pages take consecutive offsets from
 * kPageSize on and are collected in a buffer that goes to the file in large sequential writes. The
 * caller gets back the root's offset and the file's end, and writes the header page itself.
 */
#include "platform/dbf/ntx_build.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"

namespace bjadi::dbf::ntx {
namespace {

// The cap for power(): once the result reaches it, the loop stops multiplying.
constexpr uint64_t kSaturated = uint64_t(1) << 62;

// (base)^height, saturated so that deep trees of small pages cannot overflow.
uint64_t power(uint64_t base, int height) {
  uint64_t r = 1;
  for (int i = 0; i < height && r < kSaturated; ++i) r = std::min(r * base, kSaturated);
  return r;
}

// Rounds up, e.g. ceilDiv(11, 5) = 3.
uint64_t ceilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

class TreeWriter {
 public:
  TreeWriter(int fd, const Header& h, const NtxKeys& entries, const std::filesystem::path& file)
      : fd_(fd), h_(h), entries_(entries), file_(file) {
    // The target keys per page, never below the half-page minimum, e.g. maxKeys 4 and halfPage 2
    // give max(2, 16 / 5 = 3) = 3.
    fill_ = std::max<uint64_t>(h.halfPage, h.maxKeys * 4 / 5);
  }

  BuiltTree run() {
    // Subtree sizes are counted as entries + 1: a node of k keys over
    // children of sizes s_0..s_k has size s_0 + ... + s_k.
    const uint64_t size = entries_.size() + 1;
    // The smallest height whose full tree holds every entry, e.g. maxKeys 4 and 10 entries (size
    // 11): 5 < 11, then 25 >= 11, so the height is 2.
    int height = 1;
    while (power(h_.maxKeys + 1, height) < size) ++height;
    BuiltTree t;
    t.root = node(0, size, height, true);
    flush();
    t.end = next_;
    return t;
  }

 private:
  uint32_t node(size_t first, uint64_t size, int height, bool root) {
    Node n;
    if (height == 1) {
      // A leaf of size s holds s - 1 keys and has s null child pointers.
      const size_t count = size - 1;
      n.child.assign(count + 1, 0);
      for (size_t i = 0; i < count; ++i) append(n, first + i);
      return emit(n);
    }
    // Children of height-1 hold between (half+1)^(height-1) and
    // (max+1)^(height-1) in size units; aim for pages four fifths full.
    const uint64_t lo = power(h_.halfPage + 1, height - 1);
    const uint64_t hi = power(h_.maxKeys + 1, height - 1);
    // Only the root may have as few as two children; any other page needs halfPage keys, so
    // halfPage + 1 children.
    const uint64_t jMin = std::max<uint64_t>(root ? 2 : h_.halfPage + 1, ceilDiv(size, hi));
    const uint64_t jMax = std::min<uint64_t>(h_.maxKeys + 1, size / lo);
    if (jMin > jMax) throw std::logic_error("ntx bulk load: no valid fan-out");
    // Worked with maxKeys 4, halfPage 2 and size 11: lo 3, hi 5, jMin max(2, 3) = 3, jMax min(5,
    // 11 / 3) = 3, fill_ 3 gives ceilDiv(11, 4) = 3, so j = 3.
    const uint64_t j = std::clamp(ceilDiv(size, power(fill_ + 1, height - 1)), jMin, jMax);
    n.child.clear();
    size_t pos = first;
    for (uint64_t c = 0; c < j; ++c) {
      // Spreads the size evenly so that child sizes differ by at most one, e.g. 11 over 3 gives 4,
      // 4, 3.
      const uint64_t childSize = size / j + (c < size % j ? 1 : 0);
      n.child.push_back(node(pos, childSize, height - 1, false));
      // Skips the child's own entries; the entry after them becomes the separator key in this
      // page, except after the last child.
      pos += childSize - 1;
      if (c + 1 < j) append(n, pos++);
    }
    return emit(n);
  }

  void append(Node& n, size_t entry) {
    n.keys.append(entries_.key(entry));
    n.rec.push_back(entries_.recno(entry));
  }

  uint32_t emit(const Node& n) {
    // Child pointers and the root offset are 32-bit, so no page may end past UINT32_MAX.
    if (next_ + kPageSize > UINT32_MAX) throw Error(file_, "indeks terlalu besar");
    const uint32_t off = uint32_t(next_);
    next_ += kPageSize;
    const size_t at = buf_.size();
    buf_.resize(at + kPageSize);
    writePage(n, h_, std::span<uint8_t>(buf_.data() + at, kPageSize));
    // Writes go out once 256 pages are buffered.
    if (buf_.size() >= kFlushBytes) flush();
    return off;
  }

  void flush() {
    io::writeAt(fd_, buf_.data(), buf_.size(), written_, file_, "gagal menulis indeks");
    written_ += buf_.size();
    buf_.clear();
  }

  static constexpr size_t kFlushBytes = 256 * kPageSize;
  int fd_;
  const Header& h_;
  const NtxKeys& entries_;
  const std::filesystem::path& file_;
  uint64_t fill_;
  uint64_t next_ = kPageSize;     // offset of the next page to emit
  uint64_t written_ = kPageSize;  // offset where buf_ starts
  std::vector<uint8_t> buf_;
};

}  // namespace

BuiltTree writeTree(int fd, const Header& header, const NtxKeys& sorted,
                    const std::filesystem::path& file) {
  return TreeWriter(fd, header, sorted, file).run();
}

}  // namespace bjadi::dbf::ntx
