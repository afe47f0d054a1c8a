#include "store/stock/save_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/lock_layout.h"
#include "platform/dbf/crash_test.h"
#include "store/stock/journal_text.h"
#include "store/stock/save_log.h"
#include "store/table_files.h"

namespace bjadi::store {
namespace fs = std::filesystem;

namespace {

// The save lock: one byte far past the journal's text, as the tables' locks.
constexpr off_t kSaveLockOffset = dbf::lock_layout::kSaveLock;

[[noreturn]] void fail(const fs::path& file, const std::string& what) {
  throw dbf::Error(file, what + ": " + std::strerror(errno));
}

// A log this long is checkpointed at the end of the save that reached it:
// a few hundred saves, which a start after a power cut makes again.
constexpr uint64_t kCheckpointBytes = 256 * 1024;

bool onNetwork(const fs::path& dir) {
  static std::map<fs::path, bool> seen;
  auto it = seen.find(dir);
  if (it == seen.end()) it = seen.emplace(dir, dbf::sharedOverNetwork(dir)).first;
  return it->second;
}

// The crash tests' power cut shows the next start a log begun in another
// boot, as a real one would.
void markForPowerCut(const fs::path& journal) {
  dbf::crashtest::atPowerCut([journal] {
    const int fd = ::open(journal.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return;
    std::string head(saveLogHead(currentBoot()).size(), '\0');
    if (pread(fd, head.data(), head.size(), 0) == ssize_t(head.size()) && head == saveLogHead(currentBoot())) {
      const std::string other = saveLogHead(std::string(currentBoot().size(), '0'));
      [[maybe_unused]] const ssize_t w = pwrite(fd, other.data(), other.size(), 0);
    }
    ::close(fd);
  });
}

// Every file a logged save named: tables, their memos, indexes and the
// indexes' change logs.
std::vector<fs::path> filesNamed(const std::string& text, const fs::path& dir) {
  std::set<fs::path> files;
  for (const LoggedSave& save : readSaveLog(text).saves) {
    const auto state = decodeJournal(save.text, dir);
    if (!state) continue;
    for (const auto& t : state->plan.tables) {
      files.insert(t.dbf);
      fs::path memo = t.dbf;
      files.insert(memo.replace_extension(".dbt"));
      files.insert(memo.replace_extension(".DBT"));
      for (const auto& ix : t.indexes) {
        files.insert(ix);
        fs::path log = ix;
        files.insert(log += ".jnl");
      }
    }
  }
  std::vector<fs::path> existing;
  for (const auto& f : files) {
    std::error_code ec;
    if (fs::exists(f, ec)) existing.push_back(f);
  }
  return existing;
}

}  // namespace

fs::path saveJournalPath(const fs::path& dir) { return fileInDir(dir, "SIMPAN", ".JNL"); }

namespace {

// True when the log holds nothing to finish: empty, or begun in this boot
// and ending with a complete save (or with its head alone). Reads its head
// and its last line only.
bool settled(int fd, uint64_t size) {
  if (size == 0) return true;
  const std::string head = saveLogHead(currentBoot());
  std::string seen(std::min<uint64_t>(size, head.size()), '\0');
  if (currentBoot().empty() || !dbf::readFully(fd, seen.data(), seen.size(), 0) || seen != head) return false;
  if (size == head.size()) return true;
  const std::string done = std::string("\n") + kSaveDoneLine + "\n";
  std::string tail(done.size(), '\0');
  return size >= head.size() + done.size() && dbf::readFully(fd, tail.data(), tail.size(), int64_t(size - done.size())) &&
         tail == done;
}

}  // namespace

bool saveJournalPending(const fs::path& dir) {
  const int fd = ::open(saveJournalPath(dir).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool pending = fstat(fd, &st) != 0 || !settled(fd, uint64_t(st.st_size));
  ::close(fd);
  return pending;
}

bool SaveJournal::settled() const { return store::settled(fd_, end_); }

namespace {

// The journal's name as last found in each directory: finding it reads the
// whole directory (its name may be spelt in any case), and a save opens it.
// Whoever opens it by that name still has the one every workstation finds,
// as long as it is there.
fs::path knownJournalPath(const fs::path& dir, bool lookAgain) {
  static std::mutex guard;
  static std::map<fs::path, fs::path> known;
  const std::lock_guard<std::mutex> hold(guard);
  auto it = known.find(dir);
  if (it == known.end()) return known.emplace(dir, saveJournalPath(dir)).first->second;
  if (lookAgain) it->second = saveJournalPath(dir);
  return it->second;
}

}  // namespace

SaveJournal::SaveJournal(const fs::path& dir) : dir_(dir), path_(knownJournalPath(dir, false)) {
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && errno == ENOENT) {
    path_ = knownJournalPath(dir, true);
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  }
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
  if (end_ > 0) {
    const std::string head = saveLogHead("");
    std::string first(std::min<uint64_t>(end_, 15), '\0');
    earlierForm_ = !dbf::readFully(fd_, first.data(), first.size(), 0) || first != head.substr(0, 15);
  }
  markForPowerCut(path_);
}

SaveJournal::~SaveJournal() { ::close(fd_); }  // closing drops the lock

std::string SaveJournal::contents() const {
  std::string text(end_, '\0');
  if (!text.empty() && !dbf::readFully(fd_, text.data(), text.size(), 0)) fail(path_, "jurnal simpan tidak dapat dibaca");
  return text;
}

void SaveJournal::begin(const std::string& plan) {
  const uint64_t at = end_;
  const std::string text = at == 0 ? saveLogHead(currentBoot()) + plan : plan;
  if (!dbf::writeFully(fd_, text.data(), text.size(), int64_t(at)) || !dbf::io::syncData(fd_)) {
    const int saved = errno;
    [[maybe_unused]] bool r = dbf::io::truncate(fd_, at);  // a plan cut short means nothing; leave none
    errno = saved;
    fail(path_, "jurnal simpan tidak dapat ditulis");
  }
  end_ = at + text.size();
}

void SaveJournal::note(const std::string& line) {
  const std::string text = line + "\n";
  if (!dbf::writeFully(fd_, text.data(), text.size(), int64_t(end_))) fail(path_, "jurnal simpan tidak dapat ditulis");
  end_ += text.size();
}

void SaveJournal::rewriteFrom(uint64_t at, const std::string& text) {
  if (!dbf::io::truncate(fd_, at) || !dbf::writeFully(fd_, text.data(), text.size(), int64_t(at)) ||
      !dbf::io::syncData(fd_))
    fail(path_, "jurnal simpan tidak dapat ditulis");
  end_ = at + text.size();
}

void SaveJournal::dropFrom(uint64_t at) {
  if (!dbf::io::truncate(fd_, at)) fail(path_, "jurnal simpan tidak dapat ditulis");
  end_ = at;
}

void SaveJournal::complete() {
  note(kSaveDoneLine);
  if (end_ >= kCheckpointBytes || earlierForm_ || currentBoot().empty() || onNetwork(dir_))
    checkpoint();
}

void SaveJournal::checkpoint() {
  const std::vector<fs::path> files = filesNamed(contents(), dir_);
  dbf::syncWritten();
  std::vector<std::function<void()>> jobs;
  for (const auto& f : files) jobs.push_back([&f] { dbf::io::syncPath(f); });
  dbf::io::runTogether(jobs);
  clear();
}

void SaveJournal::clear() {
  if (!dbf::io::truncate(fd_, 0) || !dbf::io::syncData(fd_)) fail(path_, "jurnal simpan tidak dapat dikosongkan");
  end_ = 0;
  earlierForm_ = false;
}

}  // namespace bjadi::store
