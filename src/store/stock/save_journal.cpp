#include "store/stock/save_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "store/table_files.h"

namespace bjadi::store {
namespace fs = std::filesystem;

namespace {

// The save lock: one byte far past the journal's text, as the tables' locks.
constexpr off_t kSaveLockOffset = 1'000'000'000;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
  throw dbf::Error(file, what + ": " + std::strerror(errno));
}

}  // namespace

fs::path saveJournalPath(const fs::path& dir) { return fileInDir(dir, "SIMPAN", ".JNL"); }

bool saveJournalPending(const fs::path& dir) {
  std::error_code ec;
  const auto size = fs::file_size(saveJournalPath(dir), ec);
  return !ec && size > 0;
}

SaveJournal::SaveJournal(const fs::path& dir) : dir_(dir), path_(saveJournalPath(dir)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && errno == ENOENT) {
    // A new journal's name reaches the disk with its directory.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0) dbf::syncDirectory(dir_);
  }
  if (fd_ < 0) fail(path_, "jurnal simpan tidak dapat dibuka");
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kSaveLockOffset;
  fl.l_len = 1;
  while (fcntl(fd_, F_OFD_SETLKW, &fl) != 0) {
    if (errno == EINTR) continue;
    const int saved = errno;
    ::close(fd_);
    errno = saved;
    fail(path_, "kunci jurnal simpan tidak dapat diambil");
  }
  struct stat st {};
  if (fstat(fd_, &st) != 0) fail(path_, "jurnal simpan tidak dapat dibaca");
  end_ = uint64_t(st.st_size);
}

SaveJournal::~SaveJournal() { ::close(fd_); }  // closing drops the lock

std::string SaveJournal::contents() const {
  std::string text(end_, '\0');
  if (!text.empty() && !dbf::readFully(fd_, text.data(), text.size(), 0)) fail(path_, "jurnal simpan tidak dapat dibaca");
  return text;
}

void SaveJournal::begin(const std::string& plan) {
  if (!dbf::io::truncate(fd_, 0)) fail(path_, "jurnal simpan tidak dapat ditulis");
  end_ = 0;
  if (!dbf::writeFully(fd_, plan.data(), plan.size(), 0) || !dbf::io::syncData(fd_)) {
    const int saved = errno;
    [[maybe_unused]] bool r = dbf::io::truncate(fd_, 0);  // a plan cut short means nothing; leave none
    errno = saved;
    fail(path_, "jurnal simpan tidak dapat ditulis");
  }
  end_ = plan.size();
}

void SaveJournal::note(const std::string& line) {
  const std::string text = line + "\n";
  if (!dbf::writeFully(fd_, text.data(), text.size(), int64_t(end_))) fail(path_, "jurnal simpan tidak dapat ditulis");
  end_ += text.size();
}

void SaveJournal::complete() {
  dbf::syncWritten();
  clear();
}

void SaveJournal::clear() {
  if (!dbf::io::truncate(fd_, 0) || !dbf::io::syncData(fd_)) fail(path_, "jurnal simpan tidak dapat dikosongkan");
  end_ = 0;
}

}  // namespace bjadi::store
