// NtxFile: the B-tree operations over a per-handle page cache, each call
// checked against the header's version counter and, unless the answer lies
// wholly in cached pages of an unchanged file, made under the index file's
// lock (ntx_lock.h).
#include "platform/dbf/ntx_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <functional>
#include <set>
#include <stdexcept>
#include <type_traits>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/file_map.h"
#include "platform/dbf/index_sync.h"
#include "platform/dbf/ntx_build.h"
#include "platform/dbf/ntx_change_log.h"
#include "platform/dbf/ntx_layout.h"
#include "platform/dbf/ntx_lock.h"

namespace bjadi::dbf {
namespace {

using ntx::damaged;
using ntx::Header;
using ntx::kPageSize;
using ntx::Node;

// Pages kept per handle (about 1 KiB each in memory); past this the leaves
// are dropped at the start of the next call and the upper levels kept.
constexpr size_t kCachePages = 16384;
// See unchangedSinceStamp().
constexpr auto kVersionWrapGuard = std::chrono::milliseconds(20);
// A change log longer than this is emptied (the index synced) before the
// next change is logged, so that it never grows without end between syncs.
constexpr uint64_t kChangeLogLimit = 8 << 20;
// verify() stops listing after this many problems.
constexpr size_t kMaxProblems = 100;

[[noreturn]] void ioError(const std::filesystem::path& file, const char* what) {
  throw Error(file, std::string(what) + ": " + std::strerror(errno));
}

size_t readAt(int fd, void* buf, size_t len, uint64_t at, const std::filesystem::path& file) {
  return io::readAt(fd, buf, len, at, file, "gagal membaca indeks");
}

void writeAt(int fd, const void* buf, size_t len, uint64_t at, const std::filesystem::path& file) {
  io::writeAt(fd, buf, len, at, file, "gagal menulis indeks");
}

// Inside a journalled save (ScopedDeferredIndexWrites): new keys go into the
// cached pages alone, and each index is written once at the save's end.
int& deferring() {
  static int scopes = 0;
  return scopes;
}

class NtxFileImpl;
// The indexes holding such keys not yet written.
std::set<NtxFileImpl*>& withDeferred() {
  static std::set<NtxFileImpl*> files;
  return files;
}

std::string hex(uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%x", v);
  return buf;
}

class NtxFileImpl final : public NtxFile {
 public:
  NtxFileImpl(std::filesystem::path path, int fd, bool writable)
      : path_(std::move(path)), fd_(fd), writable_(writable), map_(fd), log_(path_) {
    io::track(fd_, path_, [this] { syncWrittenPages(); }, [this] { emptyLogUnsynced(); });
  }
  ~NtxFileImpl() override {
    if (!pendingOps_.empty()) try {
        writeDeferred();
      } catch (...) {
        // not written: the save journal's recovery puts the keys in
      }
    withDeferred().erase(this);
    io::close(fd_);
  }

  // Reads the header for the accessors; called once by open() and build().
  // A change the log holds that the index may not show whole (after a power
  // cut the change mark itself may be lost) is settled first.
  void load() {
    if (!log_.atRest() && writable_) settleWithWriteLock();
    reading([] { return 0; });
  }

  // The whole change log goes once the index is built afresh: its pages
  // belong to the file that was there before.
  void forgetChangeLog() {
    if (!log_.empty()) log_.clear();
  }

  const std::filesystem::path& path() const override { return path_; }
  const std::string& expression() const override { return header_.expression; }
  uint16_t keySize() const override { return header_.keySize; }
  uint16_t keyDecimals() const override { return header_.decimals; }
  bool unique() const override { return header_.unique; }

  void insert(std::string_view key, uint32_t recno) override {
    checkKey(key);
    if (writable_ && deferring() > 0) return deferInsert(std::string(key), recno);
    writing([&] { insertLocked(key.data(), recno); });
  }

  // Inside a journalled save, which holds the save lock (no other writer
  // changes the file meanwhile), a new key goes into the cached pages
  // alone, without the lock while the file is as cached. The save's end
  // writes them (writeDeferred). Should the file have changed after all,
  // the keys kept are put in again on the tree as it then stands; a save
  // cut short before its end leaves them to the journal's recovery, which
  // puts in the keys of every record its steps name.
  //
  // It goes in as a lookup does: on the cached pages, and at a miss under
  // the read lock. A miss that finds the file changed starts again under
  // the lock, on pages read afresh, which drops a key half put in.
  void deferInsert(std::string key, uint32_t recno) {
    std::function<void()> op = [this, key = std::move(key), recno] { insertLocked(key.data(), recno); };
    lookup([&] {
      beginDeferred();
      op();
      return 0;
    });
    keepDeferred(std::move(op));
  }

  void beginDeferred() {
    if (pendingOps_.empty() && dirty_.empty()) {
      lengthBefore_ = fileSize_;
      rootChanged_ = false;
    }
    hint_ = {};  // pages change under it
  }

  void keepDeferred(std::function<void()> op) {
    if (pendingOps_.empty()) withDeferred().insert(this);
    pendingOps_.push_back(std::move(op));
  }

  // The kept keys go into the file as one change (logged when it writes
  // several pages). On a failure they are dropped; the journal's recovery
  // puts them in.
  void writeDeferred() {
    if (pendingOps_.empty()) return;
    withDeferred().erase(this);
    ntx::CallLock lock(fd_, true, path_);
    writeLocked_ = true;
    try {
      refresh();  // a changed file (or a dropped cache) has the keys put in again
      flush(true);
    } catch (...) {
      pendingOps_.clear();
      abandonChange();
      throw;
    }
    writeLocked_ = false;
    pendingOps_.clear();
    hint_ = {};
  }

  // After the cache was dropped: the kept keys are put in again.
  void replay() {
    replayPending_ = false;
    lengthBefore_ = fileSize_;
    rootChanged_ = false;
    hint_ = {};
    for (const auto& op : pendingOps_) op();
  }

  bool remove(std::string_view key, uint32_t recno) override {
    checkKey(key);
    return writing([&] { return removeLocked(key.data(), recno); });
  }

  bool settleRecord(uint32_t recno, const std::optional<std::string>& key,
                    const std::optional<std::string>& earlierKey) override {
    if (key) checkKey(*key);
    if (earlierKey) checkKey(*earlierKey);
    return writing([&] {
      bool changed = false;
      if (earlierKey && earlierKey != key) changed |= removeLocked(earlierKey->data(), recno);
      std::vector<std::string> held;
      std::vector<bool> seen(fileSize_ / kPageSize + 1);
      auto holding = [&](const Node& n, size_t i) {
        if (n.rec[i] == recno) held.emplace_back(n.key(i, keySize()), keySize());
      };
      walkAll(header_.root, 0, seen, holding);
      for (const std::string& k : held)
        if (k != key) changed |= removeLocked(k.data(), recno);
      if (key && !findAfter(key->data(), recno, false, true)) {
        insertLocked(key->data(), recno);
        changed = true;
      }
      return changed;
    });
  }

  bool replaceKey(std::string_view oldKey, std::string_view newKey, uint32_t recno) override {
    checkKey(oldKey);
    checkKey(newKey);
    if (oldKey == newKey) {
      if (lookup([&] { return bool(findAfter(oldKey.data(), recno, false, true)); })) return true;
      insert(newKey, recno);
      return false;
    }
    return writing([&] {
      const bool had = removeLocked(oldKey.data(), recno);
      insertLocked(newKey.data(), recno);
      return had;
    });
  }

  std::optional<NtxEntry> first() override {
    return lookup([&] {
      const std::string low(keySize(), '\0');
      return findAfter(low.data(), 0, false, false);
    });
  }

  std::optional<NtxEntry> last() override { return lookup([&] { return findLast(); }); }

  std::optional<NtxEntry> lowerBound(std::string_view prefix) override {
    // Keys that begin with the prefix, or are greater over its length, are
    // exactly those >= the prefix padded with the lowest byte.
    const std::string target = fit(prefix);
    return lookup([&] { return findAfter(target.data(), 0, false, false); });
  }

  // A walk must always make progress: in an index whose keys are out of
  // order the next entry could lie behind the position and send a caller
  // round in a circle for ever, so that is reported as damage.
  std::optional<NtxEntry> next(const NtxEntry& at) override {
    const std::string target = fit(at.key);
    auto e = lookup([&] {
      if (auto e = nextInLeaf(target.data(), at.recno)) return e;
      return findAfter(target.data(), at.recno, true, false);
    });
    if (e && !entryBefore(target, at.recno, *e)) damaged(path_, "urutan kunci tidak menaik");
    return e;
  }

  std::optional<NtxEntry> prev(const NtxEntry& at) override {
    const std::string target = fit(at.key);
    auto e = lookup([&] { return findBefore(target.data(), at.recno); });
    if (e && !entryBefore(e->key, e->recno, NtxEntry{target, at.recno})) damaged(path_, "urutan kunci tidak menaik");
    return e;
  }

  static bool entryBefore(const std::string& key, uint32_t recno, const NtxEntry& than) {
    const int c = key.compare(than.key);
    return c < 0 || (c == 0 && recno < than.recno);
  }

  std::vector<NtxEntry> all() override {
    return reading([&] {
      std::vector<NtxEntry> out;
      std::vector<bool> seen(fileSize_ / kPageSize + 1);
      auto add = [&](const Node& n, size_t i) { out.push_back(entry(n, i)); };
      walkAll(header_.root, 0, seen, add);
      return out;
    });
  }

  std::vector<std::string> verify() override;

  void replaceTree(NtxKeys& keys) override {
    if (!writable_) throw Error(path_, "indeks hanya dapat dibaca");
    std::filesystem::path scratch = path_;
    scratch += ".new";
    build(scratch, header_.expression, header_.decimals, header_.unique, keys).reset();
    std::string fresh;
    {
      const int in = ::open(scratch.c_str(), O_RDONLY | O_CLOEXEC);
      if (in < 0) ioError(scratch, "gagal membaca indeks baru");
      struct stat st {};
      if (fstat(in, &st) != 0) {
        ::close(in);
        ioError(scratch, "gagal membaca indeks baru");
      }
      fresh.resize(size_t(st.st_size));
      const size_t got = readAt(in, fresh.data(), fresh.size(), 0, scratch);
      ::close(in);
      if (got != fresh.size() || fresh.size() < kPageSize) damaged(scratch, "indeks baru terpotong");
    }
    std::error_code ec;
    std::filesystem::remove(scratch, ec);
    ntx::CallLock lock(fd_, true, path_);
    try {
      try {
        settleChange();
      } catch (const Error&) {
        // torn beyond settling: replaced all the same
      }
      if (!log_.empty()) log_.clear();
      struct stat st {};
      if (fstat(fd_, &st) != 0) ioError(path_, "gagal membaca indeks");
      ntx::ChangeRecord change;
      change.lengthBefore = uint64_t(st.st_size);
      change.lengthAfter = fresh.size();
      change.headerBefore.assign(kPageSize, '\0');
      readAt(fd_, change.headerBefore.data(), kPageSize, 0, path_);
      change.headerBefore[ntx::kUpdateMarkOffset] = 0;
      // A version neither the old one nor any cached: every reader reloads.
      const uint16_t version =
          uint16_t((uint8_t(change.headerBefore[2]) | uint8_t(change.headerBefore[3]) << 8) + 2);
      change.headerAfter = fresh.substr(0, kPageSize);
      change.headerAfter[2] = char(version);
      change.headerAfter[3] = char(version >> 8);
      for (uint64_t off = kPageSize; off < fresh.size(); off += kPageSize) {
        ntx::LoggedPage p;
        p.offset = uint32_t(off);
        if (off + kPageSize <= change.lengthBefore) {
          p.before.resize(kPageSize);
          readAt(fd_, p.before.data(), kPageSize, off, path_);
        }
        p.after = fresh.substr(size_t(off), kPageSize);
        change.pages.push_back(std::move(p));
      }
      setUpdateMark(true);
      log_.append(change, true);
      log_.sync();
      for (const ntx::LoggedPage& p : change.pages) writeAt(fd_, p.after.data(), kPageSize, p.offset, path_);
      truncateTo(change.lengthAfter);
      writeAt(fd_, change.headerAfter.data(), kPageSize, 0, path_);
      syncIndex();
      log_.clear();
    } catch (...) {
      dropCache();
      throw;
    }
    dropCache();
    stamp_ = {};
    ownWrite_ = false;
    fullCheck_ = {};
  }

 private:
  struct Stamp {
    uint16_t version = 0;
    uint32_t root = 0;
    uint64_t size = 0;
    int64_t sec = -1, nsec = -1;
    bool operator==(const Stamp&) const = default;
  };
  struct Step {
    uint32_t off;
    size_t idx;  // child index descended into (or key index where found)
  };
  // Where the last forward lookup ended, when that was in a leaf (off 0: none).
  struct Hint {
    uint32_t off = 0;
    size_t idx = 0;
  };
  // Thrown when a lookup begun without the lock must start again under it.
  struct Restart {};
  // Thrown under a read lock that found the change mark set: a writer
  // stopped part-way, and settling it needs the write lock.
  struct Unsettled {};
  // Times a reader settles a change and tries again before it gives up.
  static constexpr int kSettleTries = 3;

  // ---- calls ------------------------------------------------------------
  // A lookup begins without the lock: when the header (and the file's size
  // and time) still match what the cached pages were read under, no writer
  // has committed anything since (a writer bumps the version last, under its
  // lock), so the cached pages are a consistent picture of the index as it
  // stands. A page that is not cached cannot be read safely without the lock
  // (a writer may be halfway through): at the first miss the lookup takes
  // the lock and checks the header again; when nothing changed meanwhile it
  // goes on, otherwise it starts again as a locked call.
  template <class F>
  std::invoke_result_t<F&> lookup(F&& f) {
    if (cached_ > 0 && cached_ <= kCachePages && unchangedSinceStamp()) {
      unlocked_ = true;
      try {
        auto r = f();
        unlocked_ = false;
        missLock_.reset();
        return r;
      } catch (const Restart&) {
        unlocked_ = false;
        missLock_.reset();
      } catch (...) {
        unlocked_ = false;
        missLock_.reset();
        dropCache();
        throw;
      }
    }
    return reading(std::forward<F>(f));
  }

  // The first cache miss of an unlocked lookup: takes the lock and makes
  // sure the pages used so far are still those of the file as it stands.
  void lockForMiss() {
    unlocked_ = false;
    missLock_.emplace(fd_, false, path_);
    fullCheck_ = {};
    if (!unchangedSinceStamp()) throw Restart{};
    // The version stays put when a writer died mid-change: only the mark
    // tells. Such a change is settled by a locked call.
    uint8_t mark = 0;
    if ((map_.read(&mark, 1, ntx::kUpdateMarkOffset) || readAt(fd_, &mark, 1, ntx::kUpdateMarkOffset, path_) == 1) &&
        mark != 0)
      throw Restart{};
  }

  void setUpdateMark(bool on) {
    const uint8_t mark = on ? 1 : 0;
    writeAt(fd_, &mark, 1, ntx::kUpdateMarkOffset, path_);
  }

  void syncIndex() {
    if (!io::syncData(fd_)) ioError(path_, "gagal disinkronkan ke disk");
  }

  // ---- changes cut short (ntx_change_log.h) -------------------------------
  // Under the write lock no live writer has a change half-written: a set
  // change mark, or a log that is not empty when the index is opened (after
  // a power cut), was left by one that stopped part-way. Every logged change
  // is written again in order, which finishes the last one; then the index
  // is synced and the log emptied.
  void settleChange() {
    uint8_t head[kPageSize];
    if (readAt(fd_, head, kPageSize, 0, path_) < kPageSize) damaged(path_, "halaman kepala terpotong");
    const bool marked = head[ntx::kUpdateMarkOffset] != 0;
    if (!log_.exists()) {
      // Marked by a writer that kept no log: the pages may mix two trees.
      if (marked) damaged(path_, "perubahan indeks terputus di tengah jalan");
      return;
    }
    const std::vector<ntx::ChangeRecord> changes = log_.readAll();
    if (changes.empty()) {
      // Stopped before its record was whole: no page had changed.
      if (marked) setUpdateMark(false);
      if (!log_.empty()) log_.clear();
      return;
    }
    for (const ntx::ChangeRecord& change : changes)
      for (const ntx::LoggedPage& p : change.pages) writeAt(fd_, p.after.data(), kPageSize, p.offset, path_);
    truncateTo(changes.back().lengthAfter);
    writeAt(fd_, changes.back().headerAfter.data(), kPageSize, 0, path_);
    syncIndex();
    log_.clear();
  }

  // A writer whose own change failed part-way (a full disk) puts back the
  // pages it had written, which needs no new space, and takes its record
  // off the log.
  void undoOwnChange() {
    const ntx::ChangeRecord& change = *inFlight_;
    for (const ntx::LoggedPage& p : change.pages)
      if (!p.before.empty()) writeAt(fd_, p.before.data(), kPageSize, p.offset, path_);
    truncateTo(change.lengthBefore);
    // A version neither before nor after the change: every cache drops.
    std::string header = change.headerBefore;
    const uint16_t version = uint16_t((uint8_t(header[2]) | uint8_t(header[3]) << 8) + 2);
    header[2] = char(version);
    header[3] = char(version >> 8);
    log_.cutBack(logStart_);
    writeAt(fd_, header.data(), kPageSize, 0, path_);
  }

  void truncateTo(uint64_t length) {
    if (!io::truncate(fd_, length)) ioError(path_, "gagal menulis indeks");
  }

  void settleWithWriteLock() {
    if (!writable_) damaged(path_, "perubahan indeks terputus di tengah jalan");
    ntx::CallLock lock(fd_, true, path_);
    try {
      settleChange();
    } catch (...) {
      dropCache();
      throw;
    }
    dropCache();
    fullCheck_ = {};
  }

  // What syncWritten() does for an index. With no change logged since the
  // log's last rest mark: the pages reach the disk, and with them the log,
  // whose last rest mark may not be on the disk yet. Otherwise, under the
  // write lock (no change half-written meanwhile): the log and the pages
  // reach the disk together, then the rest mark is added to the log without
  // a sync of its own. Should a power cut lose the mark, every record before
  // it is whole on the disk and writing them again gives the synced pages;
  // a change made after it belongs to a writer that had not synced this
  // index yet (and with it the log and its mark), which its save journal
  // names. The log is only ever added to here, so what the disk keeps of it
  // is never a part of an earlier run of records.
  void syncWrittenPages() {
    writeDeferred();
    if (log_.atRest()) {
      std::vector<std::pair<int, std::filesystem::path>> files{{fd_, path_}};
      if (log_.exists()) files.emplace_back(log_.descriptor(), ntx::changeLogPath(path_));
      return io::syncTogether(files);
    }
    ntx::CallLock lock(fd_, true, path_);
    if (settleMarked()) return;
    // A log whose records were not synced as they were written goes first.
    if (indexLogSync() == IndexLogSync::AtSyncWritten) log_.sync();
    io::syncTogether({{fd_, path_}, {log_.descriptor(), ntx::changeLogPath(path_)}});
    log_.markRest();
  }

  // The end of a journalled save (emptyIndexLogsWritten): every change this
  // handle logged is whole in the file, as a kill keeps it, so the log goes
  // without a sync; a power cut is the save journal's to mend. Emptied, no
  // later opener writes a finished save's logged changes again.
  void emptyLogUnsynced() {
    writeDeferred();
    if (!writable_ || logEmptyAtStamp_ || log_.atRest()) return;
    ntx::CallLock lock(fd_, true, path_);
    settleMarked();
    log_.cutBack(0);
  }

  // Under the write lock: a writer stopped part-way (the change mark set)
  // has its change finished first. True when there was one.
  bool settleMarked() {
    uint8_t mark = 0;
    if (readAt(fd_, &mark, 1, ntx::kUpdateMarkOffset, path_) != 1 || mark == 0) return false;
    settleChange();
    dropCache();
    fullCheck_ = {};
    return true;
  }

  // Under the write lock: the logged changes reach the disk, the log first,
  // then the log goes.
  void emptyChangeLog() {
    log_.sync();
    syncIndex();
    log_.clear();
  }

  // True when the version, root, size and modification time are those the
  // cache was stamped with. Reads without the lock.
  //
  // The size and time guard against the 16-bit version counter coming round
  // to the same value. Every commit takes at least a lock, a read and two
  // writes, so it cannot come round within kVersionWrapGuard of a full
  // check: inside that time the version and root alone decide.
  bool unchangedSinceStamp() {
    uint8_t head[8];
    if (!map_.read(head, sizeof head, 0) && pread(fd_, head, sizeof head, 0) != ssize_t(sizeof head)) return false;
    if ((head[0] | head[1] << 8) != ntx::kSignature) return false;
    const uint16_t version = uint16_t(head[2] | head[3] << 8);
    const uint32_t root = uint32_t(head[4]) | uint32_t(head[5]) << 8 | uint32_t(head[6]) << 16 |
                          uint32_t(head[7]) << 24;
    const auto now = std::chrono::steady_clock::now();
    if (now - fullCheck_ < kVersionWrapGuard) return version == stamp_.version && root == stamp_.root;
    struct stat st {};
    if (fstat(fd_, &st) != 0) return false;
    const Stamp seen{version, root, uint64_t(st.st_size), st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    if (!sameStamp(seen)) return false;
    stamp_ = seen;  // as refresh() would: the file is as we last knew it
    ownWrite_ = false;
    fullCheck_ = now;
    return true;
  }

  // After our own write the file's time is not known (it is taken at the
  // next call rather than with another system call per write): the version,
  // root and size we wrote then stand for the file as we left it.
  bool sameStamp(const Stamp& now) const {
    if (!ownWrite_) return now == stamp_;
    return now.version == stamp_.version && now.root == stamp_.root && now.size == stamp_.size;
  }

  template <class F>
  std::invoke_result_t<F&> reading(F&& f) {
    for (int tries = 0;; ++tries) {
      try {
        ntx::CallLock lock(fd_, false, path_);
        try {
          refresh();
          return f();
        } catch (...) {
          dropCache();
          throw;
        }
      } catch (const Unsettled&) {
        if (tries == kSettleTries) damaged(path_, "perubahan indeks terputus di tengah jalan");
        settleWithWriteLock();
      }
    }
  }

  template <class F>
  std::invoke_result_t<F&> writing(F&& f) {
    if (!writable_) throw Error(path_, "indeks hanya dapat dibaca");
    writeDeferred();
    ntx::CallLock lock(fd_, true, path_);
    writeLocked_ = true;
    hint_ = {};  // pages change (and may be left unused) under it
    try {
      refresh();
      rootChanged_ = false;
      lengthBefore_ = fileSize_;
      if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
        f();
        flush();
        hint_ = {};
        writeLocked_ = false;
      } else {
        auto r = f();
        flush();
        hint_ = {};
        writeLocked_ = false;
        return r;
      }
    } catch (...) {
      abandonChange();
      throw;
    }
  }

  // A change that failed part-way (a full disk) is undone at once, while
  // the write lock is still held; when that fails too, the next writer
  // finishes it from the log instead.
  void abandonChange() {
    dropCache();
    if (inFlight_) try {
        undoOwnChange();
      } catch (...) {
      }
    inFlight_.reset();
    writeLocked_ = false;
  }

  // Re-reads the header; drops the cached pages when anyone changed the file.
  void refresh() {
    uint8_t buf[kPageSize];
    size_t got = map_.read(buf, kPageSize, 0) ? kPageSize : readAt(fd_, buf, kPageSize, 0, path_);
    if (got == kPageSize && buf[ntx::kUpdateMarkOffset] != 0) {
      if (!writeLocked_) throw Unsettled{};
      settleChange();
      dropCache();
      fullCheck_ = {};
      got = readAt(fd_, buf, kPageSize, 0, path_);
    }
    if (got == kPageSize && header_.keySize != 0 && !replayPending_ && (buf[0] | buf[1] << 8) == ntx::kSignature &&
        std::chrono::steady_clock::now() - fullCheck_ < kVersionWrapGuard &&
        uint16_t(buf[2] | buf[3] << 8) == stamp_.version &&
        (uint32_t(buf[4]) | uint32_t(buf[5]) << 8 | uint32_t(buf[6]) << 16 | uint32_t(buf[7]) << 24) == stamp_.root) {
      // Nothing committed since the last full check (see unchangedSinceStamp).
      if (cached_ > kCachePages) dropLeaves();
      return;
    }
    struct stat st {};
    if (fstat(fd_, &st) != 0) ioError(path_, "gagal membaca indeks");
    const uint64_t size = got < kPageSize ? got : uint64_t(st.st_size);
    Header h = ntx::parseHeader(std::span<const uint8_t>(buf, got), size, path_);
    if (header_.keySize != 0 &&
        (h.keySize != header_.keySize || h.maxKeys != header_.maxKeys || h.halfPage != header_.halfPage))
      throw Error(path_, "indeks telah dibangun ulang dengan kunci lain; buka kembali tabelnya");
    const Stamp now{h.version, h.root, size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    const bool same = sameStamp(now);
    if (!same)
      dropCache();
    else if (cached_ > kCachePages)
      dropLeaves();
    stamp_ = now;
    ownWrite_ = false;
    fullCheck_ = std::chrono::steady_clock::now();
    if (same && !dirty_.empty()) return;  // keys kept in the cache: our header and length go with them
    header_ = std::move(h);
    fileSize_ = size;
    if (replayPending_) replay();
  }

  // `journalled`: the change is a save's kept keys (writeDeferred).
  void flush(bool journalled = false) {
    if (dirty_.empty() && !rootChanged_) return;
    std::sort(dirty_.begin(), dirty_.end());
    dirty_.erase(std::unique(dirty_.begin(), dirty_.end()), dirty_.end());
    header_.version = uint16_t(header_.version + 1);
    uint8_t head[10];
    head[0] = uint8_t(header_.version);
    head[1] = uint8_t(header_.version >> 8);
    for (int i = 0; i < 4; ++i) head[2 + i] = uint8_t(header_.root >> (8 * i));
    for (int i = 0; i < 4; ++i) head[6 + i] = uint8_t(header_.freePage >> (8 * i));
    // One page rewritten in place leaves a whole tree whenever the writer
    // stops; several go through the change log, and so does every change
    // while the log holds changes not yet synced.
    // A log that has grown long (many changes and no sync) is emptied first.
    uint64_t logLength = logEmptyAtStamp_ ? 0 : log_.size();
    if (logLength > kChangeLogLimit) {
      emptyChangeLog();
      logLength = 0;
    }
    const bool several = dirty_.size() > 1 || rootChanged_;
    // A save's pages changed in place with the tree's shape unchanged (no
    // page new, freed or made the root) are each whole at every moment, as
    // a change of one page is; a save stopped between them leaves keys out
    // that its journal's recovery puts in.
    const bool reshaped = rootChanged_ || (!dirty_.empty() && dirty_.back() >= lengthBefore_);
    if ((journalled ? reshaped : several) || !log_.atRest(logLength)) {
      if (!writeLogged(head, several, logLength)) logLength = 1;
    } else {
      writeInPlace(head);
    }
    dirty_.clear();
    // New pages were written at fileSize_ onwards, so it is the file's size now.
    stamp_ = Stamp{header_.version, header_.root, fileSize_, -1, -1};
    ownWrite_ = true;
    logEmptyAtStamp_ = logLength == 0;
  }

  // The dirty pages rewritten in place, then the version. Pages written
  // before a failure (a full disk) are put back, so that no cached copy of
  // an old page passes for current.
  void writeInPlace(const uint8_t (&head)[10]) {
    std::vector<std::pair<uint32_t, std::array<uint8_t, kPageSize>>> written;
    try {
      for (uint32_t off : dirty_) {
        std::array<uint8_t, kPageSize> before;
        if (readPage(before.data(), off)) written.emplace_back(off, before);
        uint8_t buf[kPageSize];
        ntx::writePage(*cache_[off / kPageSize], header_, buf);
        writeAt(fd_, buf, kPageSize, off, path_);
      }
      writeAt(fd_, head, sizeof head, 2, path_);
    } catch (...) {
      for (const auto& [off, before] : written) try {
          writeAt(fd_, before.data(), kPageSize, off, path_);
        } catch (...) {
        }
      throw;
    }
  }

  // A change through the log: recorded with every page as it leaves it (the
  // pages before kept in memory, to undo it), synced when the change writes
  // several pages, then written, new pages first, the header last. True when
  // it leaves the log empty.
  bool writeLogged(const uint8_t (&head)[10], bool sync, uint64_t logLength) {
    ntx::ChangeRecord change;
    change.lengthBefore = lengthBefore_;
    change.lengthAfter = fileSize_;
    change.headerBefore.resize(kPageSize);
    if (!readPage(change.headerBefore.data(), 0)) damaged(path_, "halaman kepala terpotong");
    change.headerBefore[ntx::kUpdateMarkOffset] = 0;
    change.headerAfter = change.headerBefore;
    std::memcpy(change.headerAfter.data() + 2, head, sizeof head);
    // New pages (past the old end) are written first: nothing points to them yet.
    std::stable_partition(dirty_.begin(), dirty_.end(), [&](uint32_t off) { return off >= lengthBefore_; });
    for (uint32_t off : dirty_) {
      ntx::LoggedPage p;
      p.offset = off;
      if (off < lengthBefore_) {
        p.before.resize(kPageSize);
        if (!readPage(p.before.data(), off)) damaged(path_, "halaman " + hex(off) + " terpotong");
      }
      p.after.resize(kPageSize);
      ntx::writePage(*cache_[off / kPageSize], header_,
                     std::span<uint8_t>(reinterpret_cast<uint8_t*>(p.after.data()), kPageSize));
      change.pages.push_back(std::move(p));
    }
    const bool wasAtRest = log_.atRest(logLength);
    logStart_ = logLength;
    inFlight_ = std::move(change);
    setUpdateMark(true);
    log_.append(*inFlight_, sync, logLength);
    for (const ntx::LoggedPage& p : inFlight_->pages) writeAt(fd_, p.after.data(), kPageSize, p.offset, path_);
    writeAt(fd_, inFlight_->headerAfter.data(), kPageSize, 0, path_);
    inFlight_.reset();
    // Unsynced, the record guards only against a kill, and the change is now
    // whole in the file: taken off again, the log is at rest and the changes
    // of one page that follow are written in place, logged nowhere. (A log
    // that held changes before keeps them, ours included, for its sync.)
    if (indexLogSync() != IndexLogSync::AtSyncWritten || !wasAtRest) return false;
    log_.cutBack(logStart_);
    return logStart_ == 0;
  }

  // ---- pages ------------------------------------------------------------
  void dropCache() {
    logEmptyAtStamp_ = false;
    // The header in memory may carry a change made to the dropped pages:
    // the next call reads it again, and puts in the keys kept again.
    fullCheck_ = {};
    replayPending_ = !pendingOps_.empty();
    hint_ = {};
    cache_.clear();
    cached_ = 0;
    dirty_.clear();
  }

  void dropLeaves() {
    if (!dirty_.empty()) return;  // keys kept in the cache (deferInsert)
    hint_ = {};
    for (auto& n : cache_)
      if (n && n->leaf()) {
        n.reset();
        --cached_;
      }
    if (cached_ > kCachePages / 2) dropCache();  // a tree of tiny pages: start over
  }

  Node& page(uint32_t off) {
    if (off < kPageSize || off % kPageSize != 0 || uint64_t(off) + kPageSize > fileSize_)
      damaged(path_, "penunjuk halaman " + hex(off) + " di luar berkas");
    const size_t idx = off / kPageSize;
    if (idx < cache_.size() && cache_[idx]) return *cache_[idx];
    if (unlocked_) lockForMiss();
    uint8_t buf[kPageSize];
    if (!readPage(buf, off)) damaged(path_, "halaman " + hex(off) + " terpotong");
    return store(idx, ntx::parsePage(buf, header_, fileSize_, path_));
  }

  // A whole page through the mapping where the file system allows, else pread.
  bool readPage(void* buf, uint32_t off) {
    return map_.read(buf, kPageSize, off) || readAt(fd_, buf, kPageSize, off, path_) == kPageSize;
  }

  Node& store(size_t idx, Node&& n) {
    if (idx >= cache_.size()) cache_.resize(idx + 1);
    if (!cache_[idx]) ++cached_;
    cache_[idx] = std::make_unique<Node>(std::move(n));
    return *cache_[idx];
  }

  void markDirty(uint32_t off) { dirty_.push_back(off); }

  // Freed pages are chained from the header's free-page offset: a free page
  // holds no keys and its first child pointer is the next free page.
  uint32_t newPage(Node&& n) {
    if (header_.freePage != 0) {
      const uint32_t off = header_.freePage;
      const Node& free = page(off);
      if (free.size() != 0) damaged(path_, "halaman bebas " + hex(off) + " berisi kunci");
      header_.freePage = free.child[0];
      rootChanged_ = true;  // the header changes
      store(off / kPageSize, std::move(n));
      markDirty(off);
      return off;
    }
    const uint64_t off = (fileSize_ + kPageSize - 1) / kPageSize * kPageSize;
    if (off + kPageSize > UINT32_MAX) throw Error(path_, "indeks terlalu besar");
    fileSize_ = off + kPageSize;
    store(off / kPageSize, std::move(n));
    markDirty(uint32_t(off));
    return uint32_t(off);
  }

  void freePage(uint32_t off) {
    Node free;
    free.child = {header_.freePage};
    store(off / kPageSize, std::move(free));
    markDirty(off);
    header_.freePage = off;
    rootChanged_ = true;
  }

  // ---- keys -------------------------------------------------------------
  void checkKey(std::string_view key) const {
    if (key.size() != keySize())
      throw std::invalid_argument("ntx key of " + std::to_string(key.size()) + " bytes for a key size of " +
                                  std::to_string(keySize()));
  }

  // A position key cut or padded (with the lowest byte) to the key size.
  std::string fit(std::string_view key) const {
    std::string k(key.substr(0, keySize()));
    k.resize(keySize(), '\0');
    return k;
  }

  int compare(const Node& n, size_t i, const char* key, uint32_t rec) const {
    const int c = std::memcmp(n.key(i, keySize()), key, keySize());
    if (c != 0) return c;
    return n.rec[i] < rec ? -1 : n.rec[i] > rec ? 1 : 0;
  }

  // First index whose entry is >= (key, rec), or > when strict.
  size_t search(const Node& n, const char* key, uint32_t rec, bool strict) const {
    size_t lo = 0, hi = n.size();
    while (lo < hi) {
      const size_t mid = (lo + hi) / 2;
      const int c = compare(n, mid, key, rec);
      if (c < 0 || (strict && c == 0))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }

  NtxEntry entry(const Node& n, size_t i) const {
    return NtxEntry{std::string(n.key(i, keySize()), keySize()), n.rec[i]};
  }

  void checkDepth(int depth) const {
    if (depth > ntx::kMaxDepth) damaged(path_, "pohon terlalu dalam atau berputar");
  }

  // ---- lookups ----------------------------------------------------------
  // The first entry >= (key, rec) (> when strict). With exact, only an entry
  // equal to (key, rec) counts.
  std::optional<NtxEntry> findAfter(const char* key, uint32_t rec, bool strict, bool exact) {
    uint32_t off = header_.root;
    const Node* bestNode = nullptr;
    size_t bestIdx = 0;
    uint32_t bestOff = 0;
    for (int depth = 0;; ++depth) {
      checkDepth(depth);
      const Node& n = page(off);
      const size_t i = search(n, key, rec, strict);
      if (i < n.size()) {
        if (exact && compare(n, i, key, rec) == 0) return entry(n, i);
        bestNode = &n;
        bestIdx = i;
        bestOff = off;
      }
      if (n.leaf()) break;
      off = n.child[i];
    }
    if (exact || !bestNode) return std::nullopt;
    hint_ = bestNode->leaf() ? Hint{bestOff, bestIdx} : Hint{};
    return entry(*bestNode, bestIdx);
  }

  // The successor of (key, rec) straight from the leaf where the last lookup
  // ended, when (key, rec) is that entry and is not its leaf's last: in a
  // B-tree the next entry after a leaf key that is not the leaf's last is
  // the next key of the same leaf. Only pages of the current version are
  // cached, and the hint is dropped whenever this handle changes the tree.
  std::optional<NtxEntry> nextInLeaf(const char* key, uint32_t rec) {
    const size_t idx = hint_.off / kPageSize;
    if (hint_.off == 0 || idx >= cache_.size() || !cache_[idx]) return std::nullopt;
    const Node& n = *cache_[idx];
    if (!n.leaf() || hint_.idx + 1 >= n.size() || compare(n, hint_.idx, key, rec) != 0) return std::nullopt;
    ++hint_.idx;
    return entry(n, hint_.idx);
  }

  // The last entry < (key, rec).
  std::optional<NtxEntry> findBefore(const char* key, uint32_t rec) {
    uint32_t off = header_.root;
    const Node* bestNode = nullptr;
    size_t bestIdx = 0;
    for (int depth = 0;; ++depth) {
      checkDepth(depth);
      const Node& n = page(off);
      const size_t i = search(n, key, rec, false);
      if (i > 0) {
        bestNode = &n;
        bestIdx = i - 1;
      }
      if (n.leaf()) break;
      off = n.child[i];
    }
    if (!bestNode) return std::nullopt;
    return entry(*bestNode, bestIdx);
  }

  std::optional<NtxEntry> findLast() {
    uint32_t off = header_.root;
    const Node* bestNode = nullptr;
    for (int depth = 0;; ++depth) {
      checkDepth(depth);
      const Node& n = page(off);
      if (n.size() > 0) bestNode = &n;
      if (n.leaf()) break;
      off = n.child[n.size()];
    }
    if (!bestNode) return std::nullopt;
    return entry(*bestNode, bestNode->size() - 1);
  }

  // Visits every entry of the subtree at `off` in order: visit(page, i).
  template <class Visit>
  void walkAll(uint32_t off, int depth, std::vector<bool>& seen, Visit& visit) {
    checkDepth(depth);
    const size_t idx = off / kPageSize;
    if (idx < seen.size() && seen[idx]) damaged(path_, "halaman " + hex(off) + " dirujuk dua kali");
    const Node& n = page(off);
    seen[idx] = true;
    for (size_t i = 0; i <= n.size(); ++i) {
      if (!n.leaf()) walkAll(n.child[i], depth + 1, seen, visit);
      if (i < n.size()) visit(n, i);
    }
  }

  // ---- changes ----------------------------------------------------------
  // Walks from the root to where (key, rec) belongs. Returns the level at
  // which the entry itself was met, or -1 (path then ends in a leaf).
  int descend(const char* key, uint32_t rec, std::vector<Step>& path) {
    uint32_t off = header_.root;
    for (int depth = 0;; ++depth) {
      checkDepth(depth);
      const Node& n = page(off);
      const size_t i = search(n, key, rec, false);
      path.push_back({off, i});
      if (i < n.size() && compare(n, i, key, rec) == 0) return depth;
      if (n.leaf()) return -1;
      off = n.child[i];
    }
  }

  void insertLocked(const char* key, uint32_t rec) {
    const uint16_t ks = keySize();
    if (header_.unique) {
      const std::string low(key, ks);
      const auto e = findAfter(low.data(), 0, false, false);
      if (e && e->key == low) return;  // a unique index keeps the first record of each key
    }
    std::vector<Step> path;
    if (descend(key, rec, path) >= 0) return;  // already there
    {
      Node& leaf = page(path.back().off);
      const size_t i = path.back().idx;
      leaf.keys.insert(i * ks, key, ks);
      leaf.rec.insert(leaf.rec.begin() + i, rec);
      leaf.child.push_back(0);
      markDirty(path.back().off);
    }
    for (size_t level = path.size(); level-- > 0;) {
      Node& n = page(path[level].off);
      if (n.size() <= header_.maxKeys) break;
      // Split around the middle key, which moves up to the parent.
      const size_t mid = n.size() / 2;
      Node right;
      right.keys = n.keys.substr((mid + 1) * ks);
      right.rec.assign(n.rec.begin() + mid + 1, n.rec.end());
      right.child.assign(n.child.begin() + mid + 1, n.child.end());
      const std::string midKey = n.keys.substr(mid * ks, ks);
      const uint32_t midRec = n.rec[mid];
      n.keys.resize(mid * ks);
      n.rec.resize(mid);
      n.child.resize(mid + 1);
      const uint32_t rightOff = newPage(std::move(right));
      if (level == 0) {
        Node root;
        root.child = {path[0].off, rightOff};
        root.rec = {midRec};
        root.keys = midKey;
        header_.root = newPage(std::move(root));
        rootChanged_ = true;
        break;
      }
      Node& parent = page(path[level - 1].off);
      const size_t pi = path[level - 1].idx;
      parent.keys.insert(pi * ks, midKey);
      parent.rec.insert(parent.rec.begin() + pi, midRec);
      parent.child.insert(parent.child.begin() + pi + 1, rightOff);
      markDirty(path[level - 1].off);
    }
  }

  bool removeLocked(const char* key, uint32_t rec) {
    const uint16_t ks = keySize();
    std::vector<Step> path;
    const int found = descend(key, rec, path);
    if (found < 0) return false;
    const uint32_t foundOff = path[found].off;
    const size_t i = path[found].idx;
    Node& node = page(foundOff);
    markDirty(foundOff);
    if (node.leaf()) {
      node.keys.erase(i * ks, ks);
      node.rec.erase(node.rec.begin() + i);
      node.child.pop_back();
    } else {
      // Take the in-order predecessor from the rightmost leaf of the left subtree.
      uint32_t off = node.child[i];
      for (int depth = found + 1;; ++depth) {
        checkDepth(depth);
        const Node& n = page(off);
        path.push_back({off, n.size()});
        if (n.leaf()) break;
        off = n.child[n.size()];
      }
      Node& leaf = page(path.back().off);
      if (leaf.size() == 0) damaged(path_, "halaman " + hex(path.back().off) + " kosong");
      const size_t last = leaf.size() - 1;
      std::memcpy(node.keys.data() + i * ks, leaf.key(last, ks), ks);
      node.rec[i] = leaf.rec[last];
      leaf.keys.resize(last * ks);
      leaf.rec.pop_back();
      leaf.child.pop_back();
      markDirty(path.back().off);
    }
    rebalance(path);
    return true;
  }

  // Restores the half-page minimum along the path, from the leaf upwards.
  void rebalance(const std::vector<Step>& path) {
    const uint16_t ks = keySize();
    const size_t half = header_.halfPage;
    for (size_t level = path.size() - 1; level > 0; --level) {
      const uint32_t off = path[level].off;
      Node& n = page(off);
      if (n.size() >= half) break;
      const uint32_t parentOff = path[level - 1].off;
      Node& p = page(parentOff);
      const size_t ci = path[level - 1].idx;
      // A sibling that is this page or its parent means the tree is damaged.
      for (size_t s : {ci - 1, ci + 1})
        if (s <= p.size() && s != ci && (p.child[s] == off || p.child[s] == parentOff))
          damaged(path_, "halaman " + hex(parentOff) + " menunjuk halaman yang sama dua kali");
      markDirty(parentOff);
      markDirty(off);
      if (ci > 0) {
        Node& left = page(p.child[ci - 1]);
        if (left.size() > half) {  // rotate the left sibling's last key through the parent
          const size_t l = left.size() - 1;
          n.keys.insert(0, p.key(ci - 1, ks), ks);
          n.rec.insert(n.rec.begin(), p.rec[ci - 1]);
          n.child.insert(n.child.begin(), left.child[l + 1]);
          std::memcpy(p.keys.data() + (ci - 1) * ks, left.key(l, ks), ks);
          p.rec[ci - 1] = left.rec[l];
          left.keys.resize(l * ks);
          left.rec.pop_back();
          left.child.pop_back();
          markDirty(p.child[ci - 1]);
          break;
        }
      }
      if (ci < p.size()) {
        Node& right = page(p.child[ci + 1]);
        if (right.size() > half) {  // rotate the right sibling's first key through the parent
          n.keys.append(p.key(ci, ks), ks);
          n.rec.push_back(p.rec[ci]);
          n.child.push_back(right.child[0]);
          std::memcpy(p.keys.data() + ci * ks, right.key(0, ks), ks);
          p.rec[ci] = right.rec[0];
          right.keys.erase(0, ks);
          right.rec.erase(right.rec.begin());
          right.child.erase(right.child.begin());
          markDirty(p.child[ci + 1]);
          break;
        }
      }
      // Neither sibling can spare a key: merge with one of them; the emptied
      // page goes on the free list.
      const size_t sep = ci > 0 ? ci - 1 : ci;
      if (sep >= p.size()) damaged(path_, "halaman " + hex(parentOff) + " tanpa saudara");
      Node& into = page(p.child[sep]);
      Node& from = page(p.child[sep + 1]);
      into.keys.append(p.key(sep, ks), ks);
      into.rec.push_back(p.rec[sep]);
      into.keys += from.keys;
      into.rec.insert(into.rec.end(), from.rec.begin(), from.rec.end());
      into.child.insert(into.child.end(), from.child.begin(), from.child.end());
      markDirty(p.child[sep]);
      const uint32_t emptied = p.child[sep + 1];
      p.keys.erase(sep * ks, ks);
      p.rec.erase(p.rec.begin() + sep);
      p.child.erase(p.child.begin() + sep + 1);
      freePage(emptied);
    }
    const Node& root = page(header_.root);
    if (root.size() == 0 && !root.leaf()) {
      const uint32_t old = header_.root;
      header_.root = root.child[0];
      rootChanged_ = true;
      freePage(old);
    }
  }

  std::filesystem::path path_;
  int fd_;
  bool writable_;
  Header header_;
  Stamp stamp_;
  uint64_t fileSize_ = 0;
  std::vector<std::unique_ptr<Node>> cache_;  // by page number
  size_t cached_ = 0;
  std::vector<uint32_t> dirty_;
  bool rootChanged_ = false;
  Hint hint_;
  std::chrono::steady_clock::time_point fullCheck_;  // when stamp_ was last checked in full
  bool ownWrite_ = false;  // stamp_ was set by our own write (its time unknown)
  // Our last write left the change log empty, and the file is as stamp_
  // says. Only a change of several pages fills the log, and it takes the
  // header (and with it the version) along, or leaves the change mark set
  // when cut short; so while the stamp holds, the log is still empty and
  // need not be looked at. Cleared with the cache.
  bool logEmptyAtStamp_ = false;
  bool unlocked_ = false;  // inside a lookup begun without the lock
  std::optional<ntx::CallLock> missLock_;  // the lock such a lookup took at a cache miss
  FileMap map_;  // reads of the header and of pages, where the file system allows
  ntx::ChangeLog log_;
  bool writeLocked_ = false;   // inside a call that holds the write lock
  std::optional<ntx::ChangeRecord> inFlight_;  // the logged change now being written
  uint64_t logStart_ = 0;                       // where its record starts in the log
  uint64_t lengthBefore_ = 0;  // the file's length when the current change began
  // Keys kept in the cache inside a save (deferInsert), in order, to put in
  // again should the cache be dropped before they are written.
  std::vector<std::function<void()>> pendingOps_;
  bool replayPending_ = false;  // the cache was dropped with keys kept
};

std::vector<std::string> NtxFileImpl::verify() {
  std::vector<std::string> problems;
  auto problem = [&](const std::string& s) {
    const std::string prefix = path_.string() + ": ";
    if (problems.size() < kMaxProblems) problems.push_back(s.compare(0, prefix.size(), prefix) == 0 ? s : prefix + s);
  };
  try {
    reading([&] {
      std::vector<bool> seen(fileSize_ / kPageSize + 1);
      int leafDepth = -1;
      std::optional<NtxEntry> prevEntry;
      auto walk = [&](auto& self, uint32_t off, int depth, bool isRoot) -> void {
        if (depth > ntx::kMaxDepth) return problem("pohon terlalu dalam atau berputar");
        const size_t idx = off / kPageSize;
        if (idx < seen.size() && seen[idx]) return problem("halaman " + hex(off) + " dirujuk dua kali");
        const Node* n;
        try {
          n = &page(off);
        } catch (const Error& e) {
          return problem(e.what());
        }
        seen[idx] = true;
        if (!isRoot && n->size() < header_.halfPage)
          problem("halaman " + hex(off) + " berisi " + std::to_string(n->size()) + " kunci, kurang dari " +
                  std::to_string(header_.halfPage));
        if (isRoot && !n->leaf() && n->size() == 0) problem("akar kosong dengan anak");
        if (n->leaf()) {
          if (leafDepth < 0) leafDepth = depth;
          if (depth != leafDepth) problem("daun " + hex(off) + " pada kedalaman berbeda");
        }
        for (size_t i = 0; i <= n->size(); ++i) {
          if (!n->leaf()) self(self, n->child[i], depth + 1, false);
          if (i == n->size()) break;
          NtxEntry e = entry(*n, i);
          if (prevEntry) {
            const int c = prevEntry->key.compare(e.key);
            if (c > 0 || (c == 0 && prevEntry->recno >= e.recno))
              problem("urutan kunci salah di halaman " + hex(off));
            else if (c == 0 && header_.unique)
              problem("kunci ganda pada indeks unik di halaman " + hex(off));
          }
          prevEntry = std::move(e);
        }
      };
      walk(walk, header_.root, 0, true);
      // Every page is in the tree or on the free list; others are lost.
      size_t hops = 0;
      for (uint32_t off = header_.freePage; off != 0; ++hops) {
        const size_t idx = off / kPageSize;
        if (off % kPageSize != 0 || idx == 0 || idx >= seen.size() || seen[idx] || hops > seen.size()) {
          problem("daftar halaman bebas rusak di " + hex(off));
          break;
        }
        seen[idx] = true;
        try {
          off = page(off).child[0];
        } catch (const Error& e) {
          problem(e.what());
          break;
        }
      }
      size_t lost = 0;
      uint32_t firstLost = 0;
      for (size_t idx = 1; idx < fileSize_ / kPageSize; ++idx)
        if (!seen[idx] && lost++ == 0) firstLost = uint32_t(idx * kPageSize);
      if (lost)
        problem(std::to_string(lost) + " halaman tidak ada di pohon maupun di daftar halaman bebas (yang pertama " +
                hex(firstLost) + ")");
    });
  } catch (const Error& e) {
    problems.push_back(e.what());
  }
  return problems;
}

int openFile(const std::filesystem::path& path, int flags, bool& writable) {
  int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | flags, 0664);
  writable = fd >= 0;
  if (fd < 0 && (errno == EACCES || errno == EROFS) && !(flags & O_CREAT))
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ioError(path, "gagal membuka indeks");
  return fd;
}

}  // namespace

std::unique_ptr<NtxFile> NtxFile::open(const std::filesystem::path& path) {
  bool writable = false;
  const int fd = openFile(path, 0, writable);
  auto file = std::make_unique<NtxFileImpl>(path, fd, writable);
  file->load();
  return file;
}

std::unique_ptr<NtxFile> NtxFile::rebuild(const std::filesystem::path& path, std::string_view expression,
                                          uint16_t keyDecimals, bool unique, NtxKeys& keys) {
  std::filesystem::path scratch = path;
  scratch += ".new";
  build(scratch, expression, keyDecimals, unique, keys).reset();
  io::syncPath(scratch);
  // The old file's change log must not be replayed onto the new file.
  try {
    open(path);  // finishes a change the old file was left with
  } catch (const Error&) {
    // damaged: replaced all the same
  }
  ntx::ChangeLog(path).clear();
  if (!io::rename(scratch, path)) ioError(path, "gagal mengganti indeks dengan yang baru dibangun");
  syncDirectory(path.parent_path());
  return open(path);
}

std::unique_ptr<NtxFile> NtxFile::build(const std::filesystem::path& path, std::string_view expression,
                                        uint16_t keySize, uint16_t keyDecimals, bool unique,
                                        const std::vector<NtxEntry>& entries) {
  NtxKeys keys(keySize, entries);
  return build(path, expression, keyDecimals, unique, keys);
}

std::unique_ptr<NtxFile> NtxFile::build(const std::filesystem::path& path, std::string_view expression,
                                        uint16_t keyDecimals, bool unique, NtxKeys& keys) {
  const uint16_t keySize = keys.keySize();
  Header h;
  h.keySize = keySize;
  h.itemSize = uint16_t(keySize + 8);
  h.decimals = keyDecimals;
  h.maxKeys = ntx::maxKeysFor(keySize);
  h.halfPage = h.maxKeys / 2;
  h.expression = std::string(expression);
  h.unique = unique;
  if (h.maxKeys == 0) throw Error(path, "kunci indeks sepanjang " + std::to_string(keySize) + " terlalu panjang");
  if (expression.size() >= ntx::kExpressionSize || expression.find('\0') != std::string_view::npos)
    throw Error(path, "ekspresi kunci indeks terlalu panjang");
  keys.sort(unique);

  bool writable = false;
  const int fd = openFile(path, O_CREAT, writable);
  auto file = std::make_unique<NtxFileImpl>(path, fd, writable);
  {
    ntx::CallLock lock(fd, true, path);
    // A change log left beside this name (an earlier index, or a build
    // killed half-way) belongs to pages this build replaces: it must not
    // be replayed onto the new file.
    ntx::ChangeLog(path).clear();
    // Handles other processes hold on the old file see a new version.
    uint8_t old[4] = {};
    if (readAt(fd, old, sizeof old, 0, path) == sizeof old && (old[0] | old[1] << 8) == ntx::kSignature)
      h.version = uint16_t((old[2] | old[3] << 8) + 1);
    file->forgetChangeLog();
    if (!io::truncate(fd, 0)) ioError(path, "gagal menulis indeks");
    const ntx::BuiltTree tree = ntx::writeTree(fd, h, keys, path);
    h.root = tree.root;
    uint8_t page[kPageSize];
    ntx::writeHeader(h, page);
    writeAt(fd, page, kPageSize, 0, path);
  }
  file->load();
  return file;
}

void writeDeferredIndexes() {
  std::exception_ptr failed;
  while (!withDeferred().empty()) {
    NtxFileImpl* file = *withDeferred().begin();
    try {
      file->writeDeferred();
    } catch (...) {
      if (!failed) failed = std::current_exception();
    }
    withDeferred().erase(file);
  }
  if (failed) std::rethrow_exception(failed);
}

ScopedDeferredIndexWrites::ScopedDeferredIndexWrites() { ++deferring(); }

ScopedDeferredIndexWrites::~ScopedDeferredIndexWrites() {
  if (--deferring() > 0) return;
  // Left by a save that stopped on an error: written where they can be.
  try {
    writeDeferredIndexes();
  } catch (...) {
  }
}

}  // namespace bjadi::dbf
