// A dBase III memo file (.dbt): 512-byte blocks; block 0 holds the number of
// the next free block; each text starts at a block boundary and ends with
// 0x1A 0x1A. Texts are never rewritten in place: a changed memo is written
// to new blocks at the end, so a reader of the old block number still reads
// a whole text.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bjadi::dbf {

class MemoFile {
 public:
  static constexpr uint32_t kBlockSize = 512;

  // Creates an empty memo file (replacing any file of that name).
  static void create(const std::filesystem::path& path);
  // Throws Error naming the file when it is missing or damaged.
  static std::unique_ptr<MemoFile> open(const std::filesystem::path& path);
  ~MemoFile();
  MemoFile(const MemoFile&) = delete;
  MemoFile& operator=(const MemoFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The text starting at `block`; throws Error when the block lies outside
  // the file or the text runs to the end of the file without its end mark
  // (a file cut short).
  std::string read(uint32_t block) const;
  // Writes the text to new blocks at the end and returns the first block.
  // The caller holds the table's append lock (or its file lock). Refused
  // (Error) when block 0 points past the end of the file: the file was cut
  // short, and new blocks there would leave the texts in between as holes.
  uint32_t append(std::string_view text);
  // What is wrong with block 0's next-free block number against the file's
  // length; empty when it agrees.
  std::optional<std::string> headerProblem() const;
  // Empties the memo file (only under an exclusive open).
  void clear();

 private:
  MemoFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd) {}
  // Block 0's next-free number and the blocks the file holds.
  std::pair<uint32_t, uint64_t> extent() const;
  std::filesystem::path path_;
  int fd_;
};

}  // namespace bjadi::dbf
