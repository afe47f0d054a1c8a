#include "platform/dbf/ntx_change_log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/ntx_layout.h"

namespace bjadi::dbf::ntx {
namespace {

constexpr std::string_view kMagic = "BJNTXLOG";
constexpr uint32_t kFormat = 1;

void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char(v >> (8 * i)));
}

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

}  // namespace

std::filesystem::path changeLogPath(const std::filesystem::path& index) {
  std::filesystem::path p = index;
  p += ".jnl";
  return p;
}

// magic, format, page count, length before, length after, header before,
// header after, then per page: offset, has-before byte, [before], after;
// then the checksum of all that and the record's own length.
std::string encodeChange(const ChangeRecord& r) {
  std::string out(kMagic);
  put(out, kFormat, 4);
  put(out, r.pages.size(), 4);
  put(out, r.lengthBefore, 8);
  put(out, r.lengthAfter, 8);
  out += r.headerBefore;
  out += r.headerAfter;
  for (const LoggedPage& p : r.pages) {
    put(out, p.offset, 4);
    out.push_back(p.before.empty() ? 0 : 1);
    out += p.before;
    out += p.after;
  }
  const uint64_t sum = checksum(out);
  put(out, sum, 8);
  put(out, out.size() + 8, 8);
  return out;
}

std::optional<ChangeRecord> decodeChange(std::string_view in) {
  constexpr size_t kFixed = 8 + 4 + 4 + 8 + 8 + 2 * kPageSize;
  if (in.size() < kFixed + 16 || in.substr(0, kMagic.size()) != kMagic) return std::nullopt;
  if (get(in, in.size() - 8, 8) != in.size() || get(in, 8, 4) != kFormat) return std::nullopt;
  if (get(in, in.size() - 16, 8) != checksum(in.substr(0, in.size() - 16))) return std::nullopt;
  ChangeRecord r;
  const uint64_t count = get(in, 12, 4);
  r.lengthBefore = get(in, 16, 8);
  r.lengthAfter = get(in, 24, 8);
  r.headerBefore = std::string(in.substr(32, kPageSize));
  r.headerAfter = std::string(in.substr(32 + kPageSize, kPageSize));
  size_t at = kFixed;
  const size_t end = in.size() - 16;
  for (uint64_t i = 0; i < count; ++i) {
    if (at + 5 > end) return std::nullopt;
    LoggedPage p;
    p.offset = uint32_t(get(in, at, 4));
    const bool hasBefore = in[at + 4] != 0;
    at += 5;
    if (at + (hasBefore ? 2 : 1) * kPageSize > end) return std::nullopt;
    if (hasBefore) {
      p.before = std::string(in.substr(at, kPageSize));
      at += kPageSize;
    }
    p.after = std::string(in.substr(at, kPageSize));
    at += kPageSize;
    r.pages.push_back(std::move(p));
  }
  if (at != end) return std::nullopt;
  return r;
}

bool sameCommit(std::string_view header, std::string_view other) {
  return header.size() >= 10 && other.size() >= 10 && header.substr(2, 8) == other.substr(2, 8);
}

ChangeLog::ChangeLog(std::filesystem::path index) : path_(changeLogPath(index)) {}

ChangeLog::~ChangeLog() {
  if (fd_ >= 0) ::close(fd_);
}

bool ChangeLog::openExisting() {
  if (fd_ >= 0) return true;
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS)) fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  return fd_ >= 0;
}

bool ChangeLog::exists() { return openExisting(); }

bool ChangeLog::empty() {
  if (!openExisting()) return true;
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw Error(path_, std::string("gagal membaca: ") + std::strerror(errno));
  return st.st_size == 0;
}

void ChangeLog::write(const ChangeRecord& record) {
  if (!openExisting()) {
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0664);
    if (fd_ < 0) throw Error(path_, std::string("gagal membuat: ") + std::strerror(errno));
    syncDirectory(path_.parent_path());
  }
  const std::string bytes = encodeChange(record);
  io::writeAt(fd_, bytes.data(), bytes.size(), 0, path_, "gagal menulis catatan perubahan indeks");
  struct stat st {};
  if (fstat(fd_, &st) == 0 && uint64_t(st.st_size) > bytes.size() && !io::truncate(fd_, bytes.size()))
    throw Error(path_, std::string("gagal menulis catatan perubahan indeks: ") + std::strerror(errno));
  if (!io::syncData(fd_)) throw Error(path_, std::string("gagal disinkronkan ke disk: ") + std::strerror(errno));
}

std::optional<ChangeRecord> ChangeLog::read() {
  if (!openExisting()) return std::nullopt;
  struct stat st {};
  if (fstat(fd_, &st) != 0) throw Error(path_, std::string("gagal membaca: ") + std::strerror(errno));
  std::string bytes(size_t(st.st_size), '\0');
  bytes.resize(io::readAt(fd_, bytes.data(), bytes.size(), 0, path_, "gagal membaca catatan perubahan indeks"));
  return decodeChange(bytes);
}

void ChangeLog::clear() {
  if (!openExisting()) return;
  if (!io::truncate(fd_, 0))
    throw Error(path_, std::string("gagal mengosongkan catatan perubahan indeks: ") + std::strerror(errno));
}

}  // namespace bjadi::dbf::ntx
