/*
 * Reads and writes dBase III memo files by block arithmetic. create and clear write a header block
 * whose first four bytes, little-endian, hold the next free block. read gathers bytes from a start
 * block up to the first end mark. append places a text past both that number and the file's end,
 * then moves the number on. Opened files are handed to io::track so that later syncs can find
 * them.
 */
#include "platform/dbf/memo_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"

namespace bjadi::dbf {
namespace {

constexpr char kTextEnd = 0x1A;

std::vector<char> headerBlock(uint32_t nextFree) {
  std::vector<char> block(MemoFile::kBlockSize, 0);
  // Little-endian: 1 becomes 01 00 00 00.
  for (int i = 0; i < 4; ++i) block[i] = char(nextFree >> (8 * i));
  block[16] = 0x03;  // dBase III
  return block;
}

}  // namespace

void MemoFile::create(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw Error(path, std::string("gagal membuat: ") + strerror(errno));
  auto block = headerBlock(1);
  bool ok = writeFully(fd, block.data(), block.size(), 0);
  ::close(fd);
  if (!ok) throw Error(path, "gagal menulis kepala memo");
}

std::unique_ptr<MemoFile> MemoFile::open(const std::filesystem::path& path) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // Falls back to read-only when writing is denied; reads still work, and writes then fail with an
  // Error.
  if (fd < 0 && (errno == EACCES || errno == EROFS)) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(path, errno == ENOENT ? "berkas memo tidak ditemukan" : std::string("gagal membuka: ") + strerror(errno));
  struct stat st {};
  // Fewer than four bytes cannot hold the next-free block number.
  if (fstat(fd, &st) != 0 || st.st_size < 4) {
    ::close(fd);
    throw Error(path, "bukan berkas memo yang sah: terlalu pendek");
  }
  io::track(fd, path);
  return std::unique_ptr<MemoFile>(new MemoFile(path, fd));
}

MemoFile::~MemoFile() { io::close(fd_); }

std::string MemoFile::read(uint32_t block) const {
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw Error(path_, std::string("gagal membaca: ") + strerror(errno));
  uint64_t at = uint64_t(block) * kBlockSize;
  // Block 0 is the header, never a text.
  if (block == 0 || at >= uint64_t(st.st_size))
    throw Error(path_, "blok memo " + std::to_string(block) + " di luar berkas memo");
  std::string text;
  char buf[kBlockSize];
  while (at < uint64_t(st.st_size)) {
    size_t len = std::min<uint64_t>(kBlockSize, uint64_t(st.st_size) - at);
    // A short read here means the file shrank after fstat; the text gathered so far is returned.
    if (!readFully(fd_, buf, len, int64_t(at))) break;
    const char* end = static_cast<const char*>(memchr(buf, kTextEnd, len));
    if (end) {
      text.append(buf, size_t(end - buf));
      return text;
    }
    text.append(buf, len);
    at += len;
  }
  return text;  // no end mark: the text runs to the end of the file
}

uint32_t MemoFile::append(std::string_view text) {
  uint8_t b[4];
  if (!readFully(fd_, b, 4, 0)) throw Error(path_, "gagal membaca kepala memo");
  uint32_t next = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
  // Never write over existing blocks, whatever block 0 says.
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw Error(path_, std::string("gagal membaca: ") + strerror(errno));
  // Example: a 1536-byte file holds 3 blocks, so a header saying 2 gives next 3; a partly filled
  // last block counts as whole.
  uint64_t used = (uint64_t(st.st_size) + kBlockSize - 1) / kBlockSize;
  if (next < used) next = uint32_t(used);
  if (next == 0) next = 1;

  std::string bytes;
  bytes.reserve(text.size() + 2);
  for (char c : text)
    if (c != kTextEnd) bytes.push_back(c);  // the end mark cannot be stored inside a text
  // Two end marks are written, and read stops at the first. A 600-byte text becomes 602 bytes,
  // which is 2 blocks, zero-padded to 1024.
  bytes.append(2, kTextEnd);
  uint32_t blocks = uint32_t((bytes.size() + kBlockSize - 1) / kBlockSize);
  bytes.resize(size_t(blocks) * kBlockSize, '\0');
  if (!writeFully(fd_, bytes.data(), bytes.size(), int64_t(next) * kBlockSize))
    throw Error(path_, std::string("gagal menulis memo: ") + strerror(errno));
  // The header moves on only after the text is written; if a cut falls between the two writes, the
  // size check above still keeps the next text past it.
  uint32_t after = next + blocks;
  uint8_t nb[4] = {uint8_t(after), uint8_t(after >> 8), uint8_t(after >> 16), uint8_t(after >> 24)};
  if (!writeFully(fd_, nb, 4, 0)) throw Error(path_, std::string("gagal menulis kepala memo: ") + strerror(errno));
  return next;
}

void MemoFile::clear() {
  auto block = headerBlock(1);
  // The header is written first, then the file is cut to that one block, with next free block 1.
  if (!writeFully(fd_, block.data(), block.size(), 0) || !io::truncate(fd_, kBlockSize))
    throw Error(path_, std::string("gagal mengosongkan berkas memo: ") + strerror(errno));
}

}  // namespace bjadi::dbf
