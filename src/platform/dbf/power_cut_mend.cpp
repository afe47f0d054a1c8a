// A table as a power cut may leave it between two checkpoints of the save
// journal: the count, the file's length and the records written since the
// last sync each kept or lost on their own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "platform/dbf/power_cut.h"

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/ntx_change_log.h"
#include "platform/dbf/ntx_file.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntx_lock.h"

namespace bjadi::dbf {

namespace {

uint32_t little(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

}  // namespace

void mendTableAfterPowerCut(const std::filesystem::path& table) {
  const int fd = ::open(table.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw Error(table, std::string("gagal membuka: ") + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { io::close(fd); }
  } closer{fd};
  io::track(fd, table);
  unsigned char head[12];
  struct stat st {};
  if (fstat(fd, &st) != 0 || !readFully(fd, head, sizeof head, 0)) return;  // the opening names the fault
  const uint32_t headerLength = little(head + 8, 2), recordLength = little(head + 10, 2);
  if (recordLength == 0 || uint64_t(st.st_size) < headerLength) return;
  // Every whole record the file holds counts; what lies past them goes.
  const uint32_t whole = uint32_t((uint64_t(st.st_size) - headerLength) / recordLength);
  const uint64_t end = uint64_t(headerLength) + uint64_t(whole) * recordLength;
  if (little(head + 4, 4) != whole) {
    unsigned char count[4];
    for (int i = 0; i < 4; ++i) count[i] = static_cast<unsigned char>(whole >> (8 * i));
    io::writeAt(fd, count, sizeof count, 4, table, "gagal menulis kepala tabel");
  }
  if (uint64_t(st.st_size) > end + 1 && !io::truncate(fd, end + 1))
    throw Error(table, std::string("gagal menulis tabel: ") + std::strerror(errno));
  // A record whose bytes never reached the disk reads as zeros: blanked,
  // so that it can be read; the saves made again write it in full.
  std::string record(recordLength, '\0');
  const std::string blank(recordLength, ' ');
  for (uint32_t r = 0; r < whole; ++r) {
    const uint64_t at = headerLength + uint64_t(r) * recordLength;
    if (!readFully(fd, record.data(), recordLength, int64_t(at))) break;
    if (record[0] != ' ' && record[0] != '*') io::writeAt(fd, blank.data(), blank.size(), at, table, "gagal menulis tabel");
  }
}

bool mendIndexAfterPowerCut(const std::filesystem::path& index) {
  try {
    NtxFile::open(index).reset();
    return false;
  } catch (const Error&) {
  }
  const int fd = ::open(index.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return false;
  struct Closer {
    int fd;
    ~Closer() { io::close(fd); }
  } closer{fd};
  io::track(fd, index);
  uint8_t page[ntx::kPageSize] = {};
  if (!readFully(fd, page, sizeof page, 0)) return false;
  ntx::Header h;
  try {
    // Only the key is needed; the tree may point anywhere.
    uint8_t keyOnly[ntx::kPageSize];
    std::memcpy(keyOnly, page, sizeof keyOnly);
    const uint32_t root = ntx::kPageSize;
    for (int i = 0; i < 4; ++i) keyOnly[4 + i] = uint8_t(root >> (8 * i));
    h = ntx::parseHeader(std::span<const uint8_t>(keyOnly, sizeof keyOnly), 2 * ntx::kPageSize, index);
  } catch (const Error&) {
    return false;  // not even the key can be read: bjadi-admin reindex
  }
  std::filesystem::path scratch = index;
  scratch += ".new";
  NtxFile::build(scratch, h.expression, h.keySize, h.decimals, h.unique, {}).reset();
  std::string empty(2 * ntx::kPageSize, '\0');
  const int in = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC);
  const bool read = in >= 0 && readFully(in, empty.data(), empty.size(), 0);
  if (in >= 0) ::close(in);
  std::error_code ec;
  std::filesystem::remove(scratch, ec);
  if (!read) return false;
  ntx::CallLock lock(fd, true, index);
  io::writeAt(fd, empty.data() + ntx::kPageSize, ntx::kPageSize, ntx::kPageSize, index, "gagal menulis indeks");
  if (!io::truncate(fd, 2 * ntx::kPageSize)) throw Error(index, std::string("gagal menulis indeks: ") + std::strerror(errno));
  // A version no cache holds.
  const uint16_t version = uint16_t(h.version + 2);
  empty[2] = char(version);
  empty[3] = char(version >> 8);
  io::writeAt(fd, empty.data(), ntx::kPageSize, 0, index, "gagal menulis indeks");
  ntx::ChangeLog(index).clear();
  return true;
}

}  // namespace bjadi::dbf
