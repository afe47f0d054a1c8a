// The engine's file transfers, the list of files written since their last
// sync, and the crash-test mode's steps and power-cut recording.
#include "platform/dbf/file_io.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <map>
#include <random>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dbf/crash_test.h"
#include "platform/dbf/dbf.h"

namespace bjadi::dbf {
namespace {

namespace fs = std::filesystem;

// ---- files written since their last sync -----------------------------------
struct Tracked {
  // written is set by writes and truncations and cleared by a successful syncData. sync, when set,
  // replaces the plain syncData job in syncWritten. emptyLog is called by emptyIndexLogsWritten.
  fs::path file;
  bool written = false;
  std::function<void()> sync;
  std::function<void()> emptyLog;
};

struct Written {
  std::unordered_map<int, Tracked> open;  // by descriptor
  // Holds paths closed while still unsynced, without duplicates, until syncWritten syncs them by
  // path.
  std::vector<fs::path> closed;           // written, closed, not synced yet
};

Written& written() {
  static Written w;
  return w;
}

// Only tracked descriptors are marked; writes to untracked descriptors leave no entry.
void noteWritten(int fd) {
  auto it = written().open.find(fd);
  if (it != written().open.end()) it->second.written = true;
}

// ---- crash-test mode -------------------------------------------------------
enum class Action { None, Kill, NoSpace, PowerCut };

// Once counting is on, the step numbered at triggers action. Steps are numbered from 1, so at = 0
// never fires. recording keeps pre-write blocks for powerCut.
struct Crash {
  bool counting = false;
  uint64_t steps = 0;
  uint64_t at = 0;
  Action action = Action::None;
  crashtest::Loss loss = crashtest::Loss::All;
  uint32_t seed = 0;
  bool recording = false;
};

Crash& crash() {
  static Crash c;
  return c;
}

std::function<void()>& powerCutHook() {
  static std::function<void()> hook;
  return hook;
}

// Disks write whole blocks; a power cut keeps or loses each one.
constexpr uint64_t kBlock = 4096;

struct Recorded {
  fs::path file;
  // syncedLength is the file size when the file was first recorded after its last sync; before
  // holds each block's content from that moment.
  uint64_t syncedLength = 0;
  std::map<uint64_t, std::string> before;  // block number -> content at the last sync
};

// Keyed by device and inode, so a record follows the file across renames and powerCut can check
// that a path still names the same file.
std::map<std::pair<dev_t, ino_t>, Recorded>& recorded() {
  static std::map<std::pair<dev_t, ino_t>, Recorded> r;
  return r;
}

fs::path nameOf(int fd) {
  auto it = written().open.find(fd);
  if (it != written().open.end()) return it->second.file;
  std::error_code ec;
  // Untracked descriptors are named through the /proc link; on error an empty path is returned.
  return fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
}

// Keeps what blocks [from, to) of the file held at its last sync, before a
// write or truncation changes them.
void recordBefore(int fd, uint64_t from, uint64_t to) {
  if (!crash().recording || from >= to) return;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return;
  auto [it, fresh] = recorded().try_emplace({st.st_dev, st.st_ino});
  Recorded& r = it->second;
  if (fresh) {
    r.file = nameOf(fd);
    r.syncedLength = uint64_t(st.st_size);
  }
  // For the range [5000, 9000) this visits blocks 1 and 2 (4096 to 12287) and stops at block 3,
  // because 12288 is not below 9000.
  for (uint64_t b = from / kBlock; b * kBlock < to; ++b) {
    // Only the first change since the last sync is kept, because that is the content a power cut
    // falls back to.
    if (r.before.count(b)) continue;
    std::string block(kBlock, '\0');
    // Blocks past the synced length are kept as zeros, and a short read leaves the rest of the
    // block zero.
    if (b * kBlock < r.syncedLength) {
      const ssize_t got = pread(fd, block.data(), kBlock, off_t(b * kBlock));
      if (got < 0) block.assign(kBlock, '\0');
    }
    r.before.emplace(b, std::move(block));
  }
}

void forgetRecorded(int fd) {
  if (!crash().recording) return;
  struct stat st {};
  // Synced content survives a power cut, so nothing needs restoring after a sync.
  if (fstat(fd, &st) == 0) recorded().erase({st.st_dev, st.st_ino});
}

// Every step (write, truncation, sync, rename) passes here first: false (errno set) when it is to fail.
bool step() {
  Crash& c = crash();
  if (!c.counting) return true;
  // The counter is incremented before the comparison, so the first step is number 1.
  if (++c.steps != c.at) return true;
  switch (c.action) {
    case Action::None:
      return true;
    case Action::Kill:
      raise(SIGKILL);
      // pause() loops until the uncatchable signal ends the process, so this case never falls
      // through.
      for (;;) pause();
    case Action::NoSpace:
      errno = ENOSPC;
      return false;
    case Action::PowerCut:
      crashtest::powerCut(c.loss, c.seed);
      // _exit skips destructors and stdio flushing, so nothing else reaches the disk after the
      // simulated cut.
      _exit(crashtest::kPowerCutExit);
  }
  return true;
}

[[noreturn]] void fail(const fs::path& file, const char* what) {
  // errno is read when the exception is built, so callers must not change it between the failing
  // call and this one.
  throw Error(file, std::string(what) + ": " + std::strerror(errno));
}

}  // namespace

// ---- transfers ---------------------------------------------------------------
bool readFully(int fd, void* buf, size_t len, int64_t offset) {
  auto* p = static_cast<char*>(buf);
  while (len > 0) {
    const ssize_t n = pread(fd, p, len, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    // Returns false on an error or on end of file before len bytes are read.
    if (n <= 0) return false;
    p += n;
    len -= size_t(n);
    offset += n;
  }
  return true;
}

bool writeFully(int fd, const void* buf, size_t len, int64_t offset) {
  if (!step()) return false;
  // The fault check comes first, so an injected fault fails before anything changes. Blocks are
  // recorded before pwrite so their old content is captured.
  recordBefore(fd, uint64_t(offset), uint64_t(offset) + len);
  noteWritten(fd);
  auto* p = static_cast<const char*>(buf);
  while (len > 0) {
    const ssize_t n = pwrite(fd, p, len, off_t(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A write of zero bytes is reported as a full disk, so the loop cannot spin.
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    p += n;
    len -= size_t(n);
    offset += n;
  }
  return true;
}

namespace io {

size_t readAt(int fd, void* buf, size_t len, uint64_t at, const fs::path& file, const char* what) {
  size_t done = 0;
  while (done < len) {
    const ssize_t r = pread(fd, static_cast<char*>(buf) + done, len - done, off_t(at + done));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) fail(file, what);
    // Reaching end of file returns a short count rather than throwing; only read errors throw.
    if (r == 0) break;
    done += size_t(r);
  }
  return done;
}

void writeAt(int fd, const void* buf, size_t len, uint64_t at, const fs::path& file, const char* what) {
  if (!writeFully(fd, buf, len, int64_t(at))) fail(file, what);
}

bool truncate(int fd, uint64_t length) {
  if (!step()) return false;
  // Only shrinking needs recording. Growth is undone by truncating back to syncedLength.
  if (crash().recording) {
    struct stat st {};
    if (fstat(fd, &st) == 0 && uint64_t(st.st_size) > length) recordBefore(fd, length, uint64_t(st.st_size));
  }
  noteWritten(fd);
  int rc;
  do rc = ftruncate(fd, off_t(length));
  while (rc != 0 && errno == EINTR);
  return rc == 0;
}

bool syncData(int fd) {
  if (!step()) return false;
  // The written flag and recorded blocks are cleared only after fdatasync succeeds.
  if (fdatasync(fd) != 0) return false;
  auto it = written().open.find(fd);
  if (it != written().open.end()) it->second.written = false;
  forgetRecorded(fd);
  return true;
}

void track(int fd, const fs::path& file, std::function<void()> sync, std::function<void()> emptyLog) {
  written().open[fd] = Tracked{file, false, std::move(sync), std::move(emptyLog)};
}

void close(int fd) {
  auto it = written().open.find(fd);
  if (it != written().open.end()) {
    auto& closed = written().closed;
    // A written file goes onto the closed list before its entry is erased, so syncWritten can
    // still sync it by path.
    if (it->second.written && std::find(closed.begin(), closed.end(), it->second.file) == closed.end())
      closed.push_back(it->second.file);
    written().open.erase(it);
  }
  ::close(fd);
}

bool rename(const fs::path& from, const fs::path& to) { return step() && ::rename(from.c_str(), to.c_str()) == 0; }

void runTogether(const std::vector<std::function<void()>>& jobs) {
  // Under crash testing, jobs run in order on this thread, so step numbers stay reproducible.
  // Otherwise every job finishes before the first failure in job order is rethrown.
  if (crash().counting || crash().recording || jobs.size() < 2) {
    for (const auto& job : jobs) job();
    return;
  }
  std::vector<std::exception_ptr> failed(jobs.size());
  std::vector<std::thread> threads;
  threads.reserve(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i)
    threads.emplace_back([&, i] {
      try {
        jobs[i]();
      } catch (...) {
        failed[i] = std::current_exception();
      }
    });
  for (auto& t : threads) t.join();
  for (const auto& f : failed)
    if (f) std::rethrow_exception(f);
}

void syncTogether(const std::vector<std::pair<int, fs::path>>& files) {
  std::vector<std::function<void()>> jobs;
  for (const auto& entry : files)
    jobs.push_back([&entry] {
      if (!syncData(entry.first)) fail(entry.second, "gagal disinkronkan ke disk");
    });
  runTogether(jobs);
}

void syncPath(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(file, "gagal membuka untuk disinkronkan");
  const bool ok = step() && fsync(fd) == 0;
  // errno is saved before ::close so that fail reports the sync error.
  const int saved = errno;
  if (ok) forgetRecorded(fd);
  ::close(fd);
  errno = saved;
  if (!ok) fail(file, "gagal disinkronkan ke disk");
}

}  // namespace io

// ---- the public calls ----------------------------------------------------------
void syncWritten() {
  // Every file on its own thread: the disk's waits overlap instead of
  // adding up. Nothing here opens, tracks or closes a tracked file, so the
  // list is only read meanwhile.
  std::vector<std::function<void()>> jobs;
  for (auto& [fd, t] : written().open) {
    if (!t.written) continue;
    if (t.sync)
      jobs.push_back(t.sync);
    else
      jobs.push_back([fd = fd, &file = t.file] {
        if (!io::syncData(fd)) fail(file, "gagal disinkronkan ke disk");
      });
  }
  // The list is taken out first so syncs that succeed are not repeated; on failure the catch below
  // puts the paths back.
  auto closed = std::move(written().closed);
  written().closed.clear();
  for (const auto& file : closed) {
    std::error_code ec;
    // Files deleted since they were closed are skipped.
    if (fs::exists(file, ec)) jobs.push_back([&file] { io::syncPath(file); });
  }
  try {
    io::runTogether(jobs);
  } catch (...) {
    // Not synced: the next call tries the closed ones again.
    for (const auto& file : closed)
      if (std::find(written().closed.begin(), written().closed.end(), file) == written().closed.end())
        written().closed.push_back(file);
    throw;
  }
}

void emptyIndexLogsWritten() {
  for (auto& [fd, t] : written().open)
    if (t.written && t.emptyLog) t.emptyLog();
}

// An empty directory path stands for the current directory.
void syncDirectory(const fs::path& dir) { io::syncPath(dir.empty() ? fs::path(".") : dir); }

namespace crashtest {

void armFault(Fault fault, uint64_t at) {
  Crash& c = crash();
  c.counting = true;
  c.steps = 0;
  c.at = at;
  // Arming restarts the count. Kill and NoSpace faults do not turn on recording.
  c.action = fault == Fault::Kill ? Action::Kill : Action::NoSpace;
}

uint64_t stepsTaken() { return crash().steps; }

void disarm() {
  // Resetting the whole struct also turns off counting and recording.
  crash() = Crash{};
  recorded().clear();
}

void recordForPowerCut() { crash().recording = true; }

void armPowerCut(uint64_t at, Loss loss, uint32_t seed) {
  Crash& c = crash();
  c.counting = true;
  c.steps = 0;
  c.at = at;
  c.action = Action::PowerCut;
  c.loss = loss;
  c.seed = seed;
  // Recording starts now, so blocks are captured before the step that triggers the cut.
  c.recording = true;
}

void powerCut(Loss loss, uint32_t seed) {
  std::mt19937 random(seed);
  // With Loss::All every block and the length are lost. Otherwise each choice is a coin flip from
  // the seeded mt19937, so one seed always reproduces the same cut.
  auto lose = [&] { return loss == Loss::All || random() % 2 == 0; };
  for (const auto& [id, r] : recorded()) {
    const int fd = ::open(r.file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    // A file whose path now names a different inode is skipped.
    if (fstat(fd, &st) != 0 || st.st_dev != id.first || st.st_ino != id.second) {
      ::close(fd);
      continue;
    }
    const uint64_t length = lose() ? r.syncedLength : uint64_t(st.st_size);
    for (const auto& [block, bytes] : r.before)
      if (lose()) {
        [[maybe_unused]] const ssize_t w = pwrite(fd, bytes.data(), bytes.size(), off_t(block * kBlock));
      }
    // Truncating to the chosen length also removes growth past the synced length when the length
    // is lost.
    [[maybe_unused]] int rc = ftruncate(fd, off_t(length));
    ::close(fd);
  }
  recorded().clear();
  // The hook runs only after every recorded file has been rewritten.
  if (powerCutHook()) powerCutHook()();
}

void atPowerCut(std::function<void()> hook) { powerCutHook() = std::move(hook); }

}  // namespace crashtest
}  // namespace bjadi::dbf
