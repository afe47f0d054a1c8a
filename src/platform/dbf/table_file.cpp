/*
 * Implements TableFile over a POSIX descriptor. open takes the open-mode lock and parses a header
 * snapshot, reading it again while other openers' appends keep it out of step with the file size.
 * Records sit at headerLength + (recno − 1) × recordLength; reads go through the mapping with
 * pread as the fallback, and writes go straight to the descriptor. An append takes the append
 * lock, reads the count fresh, locks the new record, then writes the record with the end mark
 * before the count. A pack's result is written by writeCopy and swapped in by adopt.
 */
#include "platform/dbf/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/dbf/file_lock.h"
#include "platform/dbf/lock_layout.h"

namespace bjadi::dbf {

namespace ll = lock_layout;

// How often open() reads a header again that disagrees with the file size
// while other openers append.
constexpr int kOpenRereads = 100;

void checkDeletionFlag(const std::filesystem::path& file, char flag, uint32_t recno) {
  // Only a blank (live) or '*' (deleted) first byte passes; any other byte is reported in hex
  // along with the record number.
  if (flag == ' ' || flag == '*') return;
  char buf[96];
  std::snprintf(buf, sizeof buf, "rekaman %u: tanda hapus 0x%02X bukan spasi atau '*'", recno, unsigned(uint8_t(flag)));
  throw Error(file, buf);
}

Date today() {
  time_t now = time(nullptr);
  struct tm tm {};
  localtime_r(&now, &tm);
  // tm_year counts from 1900 and tm_mon from 0, so both are shifted to a plain year and a 1-based
  // month.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::unique_ptr<TableFile> TableFile::open(const std::filesystem::path& path, bool exclusive) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  // Only a shared open falls back to read-only, and only on EACCES or EROFS; a later write lock on
  // such a descriptor fails with EBADF, which writeLock reports.
  if (fd < 0 && (errno == EACCES || errno == EROFS) && !exclusive) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw Error(path, errno == ENOENT ? "berkas tidak ditemukan" : std::string("gagal membuka: ") + strerror(errno));
  struct Closer {
    int fd;
    bool keep = false;
    ~Closer() {
      // The descriptor is closed on every early return or throw until keep is set, after the
      // header has been parsed.
      if (!keep) ::close(fd);
    }
  } closer{fd};

  // A conflicting lock makes open return nullptr; Closer closes the descriptor.
  if (!tryLockRange(fd, ll::kOpenMode, 1, exclusive ? LockKind::Write : LockKind::Read)) return nullptr;

  // Other openers may be appending: a snapshot can catch the size from
  // before an append and the count from after it. Such a snapshot is read
  // again; only one that stays the same is judged damaged.
  auto snapshot = [&](std::vector<uint8_t>& bytes, uint64_t& size) {
    struct stat st {};
    if (fstat(fd, &st) != 0) throw Error(path, std::string("gagal membaca: ") + strerror(errno));
    size = uint64_t(st.st_size);
    // At most 32 bytes are read first, fewer when the file is shorter.
    bytes.assign(std::min<uint64_t>(size, 32), 0);
    if (!readFully(fd, bytes.data(), bytes.size(), 0)) throw Error(path, "gagal membaca kepala tabel");
    if (bytes.size() >= 32) {
      // The header length comes from bytes 8–9, little-endian, clipped to the file's size. For
      // example, 0x0281 (641) in a 400-byte file reads only 400 bytes.
      size_t headerLength = std::min<uint64_t>(size, bytes[8] | (bytes[9] << 8));
      if (headerLength > bytes.size()) {
        bytes.resize(headerLength);
        if (!readFully(fd, bytes.data(), bytes.size(), 0)) throw Error(path, "gagal membaca kepala tabel");
      }
    }
  };
  std::vector<uint8_t> bytes;
  uint64_t size = 0;
  snapshot(bytes, size);
  std::optional<TableHeader> parsed;
  // Each failed parse takes a fresh snapshot. An identical snapshot rethrows the parse error; a
  // changed one is parsed in turn. Since attempt runs from 0 to kOpenRereads, there are at most
  // 101 parses.
  for (int attempt = 0; !parsed; ++attempt) {
    try {
      parsed = parseTableHeader(bytes, size, path);
    } catch (const Error&) {
      std::vector<uint8_t> again;
      uint64_t againSize = 0;
      snapshot(again, againSize);
      if (attempt == kOpenRereads || (again == bytes && againSize == size)) throw;
      bytes = std::move(again);
      size = againSize;
    }
  }
  TableHeader header = std::move(*parsed);
  // From here on, the TableFile owns the descriptor, and its destructor closes it.
  closer.keep = true;
  io::track(fd, path);
  return std::unique_ptr<TableFile>(new TableFile(path, fd, exclusive, std::move(header)));
}

TableFile::TableFile(std::filesystem::path path, int fd, bool exclusive, TableHeader header)
    : path_(std::move(path)), fd_(fd), exclusive_(exclusive), header_(std::move(header)), map_(fd) {}

TableFile::~TableFile() { io::close(fd_); }

void TableFile::ioFailure(const std::string& what) const { throw Error(path_, what + ": " + strerror(errno)); }

bool TableFile::readAt(void* buf, size_t len, int64_t at) const {
  // False only when neither the mapping nor readFully can supply all len bytes.
  return map_.read(buf, len, uint64_t(at)) || readFully(fd_, buf, len, at);
}

uint32_t TableFile::refreshCount() {
  uint8_t b[4];
  if (!readAt(b, 4, kRecordCountOffset)) ioFailure("gagal membaca jumlah rekaman");
  // The count is read fresh as four little-endian bytes, and the cached header takes it.
  header_.recordCount = b[0] | (b[1] << 8) | (b[2] << 16) | (uint32_t(b[3]) << 24);
  return header_.recordCount;
}

void TableFile::readRecord(uint32_t recno, std::string& record) const {
  record.resize(header_.recordLength);
  // For example, headerLength 322, recordLength 100 and recno 3 give offset 522. Record 0 is
  // refused before any read.
  int64_t at = int64_t(header_.headerLength) + int64_t(recno - 1) * header_.recordLength;
  if (recno == 0 || !readAt(record.data(), record.size(), at))
    throw Error(path_, "berkas terpotong: rekaman " + std::to_string(recno) + " di luar akhir berkas");
}

void TableFile::readRecords(uint32_t first, uint32_t n, std::string& records) const {
  // The message names the last record asked for, first + n − 1. A first of 0 is refused even when
  // n is 0.
  records.resize(size_t(n) * header_.recordLength);
  int64_t at = int64_t(header_.headerLength) + int64_t(first - 1) * header_.recordLength;
  if (first == 0 || !readAt(records.data(), records.size(), at))
    throw Error(path_, "berkas terpotong: rekaman " + std::to_string(first + n - 1) + " di luar akhir berkas");
}

void TableFile::writeRecordBytes(uint32_t recno, uint32_t offset, std::string_view bytes) {
  // There is no bounds check: the caller keeps offset + bytes.size() within the record and recno
  // within the file.
  int64_t at = int64_t(header_.headerLength) + int64_t(recno - 1) * header_.recordLength + offset;
  if (!writeFully(fd_, bytes.data(), bytes.size(), at)) ioFailure("gagal menulis rekaman " + std::to_string(recno));
}

std::optional<uint32_t> TableFile::appendRecord(std::string_view record, bool holdingFileLock) {
  // Release drops the append lock on every way out when this call took it. The new record's lock
  // stays held after success.
  if (!holdingFileLock && !lockAppend()) return std::nullopt;
  struct Release {
    TableFile* t;
    bool active;
    ~Release() {
      if (active) t->unlockAppend();
    }
  } release{this, !holdingFileLock};

  // The count is read again under the append lock, so appenders in other processes get different
  // record numbers. For example, a count of 10 gives record 11.
  uint32_t recno = refreshCount() + 1;
  if (!holdingFileLock && !lockRecord(recno)) return std::nullopt;
  std::string bytes(record);
  // The end-of-data mark is written with the record in one write, and the count only after it.
  bytes.push_back(char(kEndOfData));
  int64_t at = int64_t(header_.headerLength) + int64_t(recno - 1) * header_.recordLength;
  try {
    if (!writeFully(fd_, bytes.data(), bytes.size(), at)) ioFailure("gagal menambah rekaman");
    writeCount(recno);
  } catch (...) {
    // A full disk: the file goes back to what it was, end mark included.
    const int saved = errno;
    // The file is cut back to where the new record began and the end mark is written there again.
    // The cached count is rolled back whether or not this succeeds.
    if (io::truncate(fd_, uint64_t(at))) {
      const char end = char(kEndOfData);
      [[maybe_unused]] bool ok = writeFully(fd_, &end, 1, at);
    }
    header_.recordCount = recno - 1;
    if (!holdingFileLock) unlockRecord(recno);
    errno = saved;
    throw;
  }
  return recno;
}

void TableFile::writeCount(uint32_t count) {
  Date d = today();
  // Seven bytes from kUpdateDateOffset: year minus 1900, month, day, then the count little-endian.
  // For example, a count of 300 becomes 0x2C 0x01 0x00 0x00.
  uint8_t b[7] = {uint8_t(d.year - 1900), uint8_t(d.month), uint8_t(d.day),
                  uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  if (!writeFully(fd_, b, sizeof b, kUpdateDateOffset)) ioFailure("gagal menulis kepala tabel");
  header_.recordCount = count;
}

void TableFile::stampUpdateDate() {
  Date d = today();
  uint8_t b[3] = {uint8_t(d.year - 1900), uint8_t(d.month), uint8_t(d.day)};
  if (!writeFully(fd_, b, sizeof b, kUpdateDateOffset)) ioFailure("gagal menulis kepala tabel");
}

void TableFile::writeCopy(const std::filesystem::path& file, const std::string& records, uint32_t count) const {
  // The header is copied from the live file, with only the date and count replaced; the records
  // and then the end mark follow it.
  std::string bytes(header_.headerLength, '\0');
  if (!readFully(fd_, bytes.data(), bytes.size(), 0)) ioFailure("gagal membaca kepala tabel");
  Date d = today();
  const uint8_t stamp[7] = {uint8_t(d.year - 1900), uint8_t(d.month), uint8_t(d.day),
                            uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
  std::memcpy(bytes.data() + kUpdateDateOffset, stamp, sizeof stamp);
  bytes += records;
  bytes.push_back(char(kEndOfData));
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) throw Error(file, std::string("gagal membuat: ") + strerror(errno));
  // The data is synced before close; errno is kept across close for the message.
  const bool ok = writeFully(fd, bytes.data(), bytes.size(), 0) && io::syncData(fd);
  const int saved = errno;
  ::close(fd);
  errno = saved;
  if (!ok) throw Error(file, std::string("gagal menulis: ") + strerror(errno));
}

void TableFile::adopt(const std::filesystem::path& file) {
  int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) throw Error(file, std::string("gagal membuka: ") + strerror(errno));
  // The new file is locked exclusively before the rename, so no other opener can claim it between
  // the rename and the takeover.
  if (!tryLockRange(fd, ll::kOpenMode, 1, LockKind::Write)) {
    ::close(fd);
    throw Error(file, "dipakai proses lain");
  }
  // If the rename fails, the old table stays in place and this TableFile keeps using it.
  if (::rename(file.c_str(), path_.c_str()) != 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    ioFailure("gagal mengganti tabel dengan hasil pemadatan");
  }
  // The packed file takes over the old descriptor's number, so the read
  // mapping (which keeps that number) maps the new file from now on.
  map_.reset();
  // dup3 makes fd_ refer to the new file's description; fd can then be closed, since the
  // description stays open under fd_.
  if (::dup3(fd, fd_, O_CLOEXEC) < 0) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
    ioFailure("gagal mengganti tabel dengan hasil pemadatan");
  }
  ::close(fd);
  // Only the count is read from the new file; the other cached header fields are kept.
  refreshCount();
}


namespace {
// A write lock on a table that could be opened for reading only fails with
// EBADF; the failure names the table.
bool writeLock(const std::filesystem::path& path, int fd, int64_t start, int64_t length) {
  try {
    return tryLockRange(fd, start, length, LockKind::Write);
  } catch (const std::system_error& e) {
    throw Error(path, e.code() == std::errc::bad_file_descriptor ? std::string("hanya bisa dibaca, tidak bisa ditulis")
                                                                  : std::string(e.what()));
  }
}
}  // namespace

bool TableFile::lockRecord(uint32_t recno) { return writeLock(path_, fd_, ll::recordOffset(recno), 1); }
void TableFile::unlockRecord(uint32_t recno) { unlockRange(fd_, ll::recordOffset(recno), 1); }
bool TableFile::lockFile() { return writeLock(path_, fd_, ll::kFileStart, ll::kFileLength); }
void TableFile::unlockFile() { unlockRange(fd_, ll::kFileStart, ll::kFileLength); }
bool TableFile::lockAppend() { return writeLock(path_, fd_, ll::kAppend, 1); }
void TableFile::unlockAppend() { unlockRange(fd_, ll::kAppend, 1); }

}  // namespace bjadi::dbf
