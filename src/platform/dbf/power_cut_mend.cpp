// A table as a power cut may leave it between two checkpoints of the save
// journal: the count, the file's length and the records written since the
// last sync each kept or lost on their own.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"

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

}  // namespace bjadi::dbf
