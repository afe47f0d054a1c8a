/*
 * Keeps the change log beside an index: records hold whole after-images of pages and are framed by
 * a magic, a length and an FNV-1a checksum, all little-endian. Decoding keeps only the records
 * after the last rest mark and stops at the first record that is not whole. ChangeLog opens its
 * file lazily and holds one descriptor; every method writes at an offset its caller gives, or at
 * the current size, and no file position is used. Whether append syncs also depends on a
 * process-wide sync mode.
 */
#include "platform/dbf/ntx_change_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/index_sync.h"
#include "platform/dbf/ntx_layout.h"

namespace bjadi::dbf::ntx {
namespace {

constexpr std::string_view kMagic = "BJNTXLOG";
// The rest mark: every change logged before it is on the disk in the index.
constexpr std::string_view kRestMagic = "BJNTXEND";
// The rest mark's magic, its length field and its checksum: 24 bytes.
constexpr size_t kRestSize = 8 + 8 + 8;
constexpr uint32_t kFormat = 1;

// Little-endian: the low byte goes first, e.g. 0x0102 in two bytes gives 02 01.
void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
}

// The inverse of put(); callers make sure at + bytes lies inside `in`.
uint64_t get(std::string_view in, size_t at, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(in[at + i])) << (8 * i);
  return v;
}

// FNV-1a: enough to tell a whole record from one cut short.
uint64_t checksum(std::string_view bytes) {
  uint64_t h = 1469598103934665603ull;
  for (char c : bytes) {
    h ^= uint8_t(c);
    h *= 1099511628211ull;
  }
  return h;
}

// Process-wide, shared by every index, and EveryChange until setIndexLogSync() changes it.
IndexLogSync& logSyncMode() {
  static IndexLogSync mode = IndexLogSync::EveryChange;
  return mode;
}

}  // namespace

}  // namespace bjadi::dbf::ntx

namespace bjadi::dbf {
void setIndexLogSync(IndexLogSync mode) { ntx::logSyncMode() = mode; }
IndexLogSync indexLogSync() { return ntx::logSyncMode(); }
}  // namespace bjadi::dbf

namespace bjadi::dbf::ntx {

// The suffix is appended, not substituted, e.g. KSTOCK6.NTX becomes KSTOCK6.NTX.jnl.
std::filesystem::path changeLogPath(const std::filesystem::path& index) {
  std::filesystem::path p = index;
  p += ".jnl";
  return p;
}

// magic, record length, format, page count, length before, length after,
// header before, header after, then per page: offset, has-before byte,
// [before], after; then the checksum of all that.
std::string encodeChange(const ChangeRecord& r) {
  std::string out(kMagic);
  put(out, 0, 8);  // the length, filled in below
  put(out, kFormat, 4);
  put(out, r.pages.size(), 4);
  put(out, r.lengthBefore, 8);
  put(out, r.lengthAfter, 8);
  out += r.headerBefore;
  out += r.headerAfter;
  // Only the writer itself uses the before images (to undo its own change
  // after a failed write), and it has them in memory: none is written.
  size_t size = out.size() + 8;
  for (const LoggedPage& p : r.pages) size += 5 + p.after.size();
  out.reserve(size);
  for (const LoggedPage& p : r.pages) {
    put(out, p.offset, 4);
    // The has-before byte is always 0, so decodeOne never finds a before image in what is written
    // here.
    out.push_back(0);
    out += p.after;
  }
  // The length counts the checksum too; a record of no pages is 40 + 2 * kPageSize + 8 bytes.
  const uint64_t length = out.size() + 8;
  for (int i = 0; i < 8; ++i) out[kMagic.size() + i] = char(length >> (8 * i));
  // The checksum covers the patched length as well, so a torn length field is caught.
  put(out, checksum(out), 8);
  return out;
}

std::string encodeRest() {
  std::string out(kRestMagic);
  put(out, kRestSize, 8);
  put(out, checksum(out), 8);
  return out;
}

namespace {

bool isRest(std::string_view in) {
  return in.size() >= kRestSize && in.substr(0, kRestMagic.size()) == kRestMagic && get(in, 8, 8) == kRestSize &&
         get(in, 16, 8) == checksum(in.substr(0, 16));
}

std::optional<ChangeRecord> decodeOne(std::string_view in) {
  constexpr size_t kFixed = 8 + 8 + 4 + 4 + 8 + 8 + 2 * kPageSize;
  // The format field sits at byte 16, after the magic and the length.
  if (in.size() < kFixed + 8 || get(in, 16, 4) != kFormat) return std::nullopt;
  // A mismatch means the record was cut short or overwritten.
  if (get(in, in.size() - 8, 8) != checksum(in.substr(0, in.size() - 8))) return std::nullopt;
  ChangeRecord r;
  const uint64_t count = get(in, 20, 4);
  r.lengthBefore = get(in, 24, 8);
  r.lengthAfter = get(in, 32, 8);
  r.headerBefore = std::string(in.substr(40, kPageSize));
  r.headerAfter = std::string(in.substr(40 + kPageSize, kPageSize));
  size_t at = kFixed;
  const size_t end = in.size() - 8;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + 5 > end) return std::nullopt;
    LoggedPage p;
    p.offset = uint32_t(get(in, at, 4));
    const bool hasBefore = in[at + 4] != 0;
    at += 5;
    // Checked before either image is read, so a short record cannot make substr run off its end.
    if (at + (hasBefore ? 2 : 1) * kPageSize > end) return std::nullopt;
    if (hasBefore) {
      p.before = std::string(in.substr(at, kPageSize));
      at += kPageSize;
    }
    p.after = std::string(in.substr(at, kPageSize));
    at += kPageSize;
    r.pages.push_back(std::move(p));
  }
  // Leftover bytes between the last page and the checksum make the record invalid.
  if (at != end) return std::nullopt;
  return r;
}

}  // namespace

std::vector<ChangeRecord> decodeChanges(std::string_view in) {
  std::vector<ChangeRecord> out;
  // Fewer than 16 bytes cannot hold a magic and a length.
  while (in.size() >= 16) {
    if (isRest(in)) {
      out.clear();  // all on the disk in the index already
      in.remove_prefix(kRestSize);
      continue;
    }
    if (in.substr(0, kMagic.size()) != kMagic) break;
    const uint64_t length = get(in, 8, 8);
    // A length past the buffer is a record still being written; a length below 16 could never move
    // the loop forward.
    if (length < 16 || length > in.size()) break;
    auto r = decodeOne(in.substr(0, length));
    // The first broken record ends decoding; any record after it is dropped too.
    if (!r) break;
    out.push_back(std::move(*r));
    in.remove_prefix(length);
  }
  return out;
}

ChangeLog::ChangeLog(std::filesystem::path index) : path_(changeLogPath(index)) {}

ChangeLog::~ChangeLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool ChangeLog::openExisting() {
  if (fd_ >= 0) return true;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  // A log the process may not write is still opened for reading, so that readAll() and atRest()
  // can use it.
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

bool ChangeLog::exists() { return openExisting(); }

uint64_t ChangeLog::size() {
  if (!openExisting()) return 0;
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw Error(path_, std::string("gagal membaca: ") + std::strerror(errno));
  return uint64_t(st.st_size);
}

void ChangeLog::append(const ChangeRecord& record, bool sync, uint64_t length) {
  if (!openExisting()) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    if (fd_ < 0) throw Error(path_, std::string("gagal membuat: ") + std::strerror(errno));
    // Syncs the directory so that the new file's entry is on the disk too.
    syncDirectory(path_.parent_path());
  }
  const std::string bytes = encodeChange(record);
  // The record goes at `length`, the log's size as measured by the caller, so any bytes past it
  // are overwritten.
  io::writeAt(fd_, bytes.data(), bytes.size(), length, path_, "gagal menulis catatan perubahan indeks");
  // Syncs only when the caller asks and the mode is EveryChange; under AtSyncWritten the sync is
  // left for later.
  if (sync && indexLogSync() == IndexLogSync::EveryChange) this->sync();
}

bool ChangeLog::atRest(uint64_t length) {
  if (length == 0) return true;
  // A log shorter than a rest mark cannot end in one.
  if (length < kRestSize) return false;
  std::string tail(kRestSize, '\0');
  // A short read counts as not at rest.
  return io::readAt(fd_, tail.data(), kRestSize, length - kRestSize, path_, "gagal membaca catatan perubahan indeks") ==
             kRestSize &&
         isRest(tail);
}

void ChangeLog::markRest() {
  const std::string bytes = encodeRest();
  // The mark goes at the current end; no sync here.
  io::writeAt(fd_, bytes.data(), bytes.size(), size(), path_, "gagal menulis catatan perubahan indeks");
}

void ChangeLog::sync() {
  if (fd_ >= 0 && !io::syncData(fd_))
    throw Error(path_, std::string("gagal disinkronkan ke disk: ") + std::strerror(errno));
}

std::vector<ChangeRecord> ChangeLog::readAll() {
  if (!openExisting()) return {};
  // The buffer shrinks to what was actually read, in case the file grew shorter meanwhile.
  std::string bytes(size(), '\0');
  bytes.resize(io::readAt(fd_, bytes.data(), bytes.size(), 0, path_, "gagal membaca catatan perubahan indeks"));
  return decodeChanges(bytes);
}

void ChangeLog::cutBack(uint64_t length) {
  if (openExisting() && !io::truncate(fd_, length))
    throw Error(path_, std::string("gagal menulis catatan perubahan indeks: ") + std::strerror(errno));
}

void ChangeLog::clear() {
  if (!openExisting()) return;
  if (!io::truncate(fd_, 0) || !io::syncData(fd_))
    throw Error(path_, std::string("gagal mengosongkan catatan perubahan indeks: ") + std::strerror(errno));
}

}  // namespace bjadi::dbf::ntx
