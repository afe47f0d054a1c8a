// The change log beside an index (KSTOCK6.NTX.jnl): the index's changes
// since the last rest mark, from the first change of several pages on,
// each with every page it writes as it leaves it. A
// change of several pages is logged, and the log synced, before its first
// page is written; a change of one page that follows is logged without a
// sync. Once the index and the log are synced a rest mark is appended:
// the changes before it are all on the disk. Whoever next takes the
// index's write lock and finds the change mark set, or opens the index and
// finds records after the last rest mark (after a power cut the change
// mark itself may be lost), writes every such change again in order, which
// finishes the one cut short, syncs the index and empties the log. No
// exclusive access is needed. The layout and why each sync is enough:
// doc/file_formats.md.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bjadi::dbf::ntx {

struct LoggedPage {
  uint32_t offset = 0;
  std::string before;  // empty for a page past the old end of the file; never written to the log
  std::string after;
};

struct ChangeRecord {
  std::string headerBefore;  // page 0 as it was (change mark clear)
  std::string headerAfter;   // page 0 as the change leaves it
  uint64_t lengthBefore = 0;
  uint64_t lengthAfter = 0;
  std::vector<LoggedPage> pages;
};

std::filesystem::path changeLogPath(const std::filesystem::path& index);

// One record's bytes (its length first, its checksum last).
std::string encodeChange(const ChangeRecord& record);
// The rest mark's bytes: the changes logged before it are all on the disk.
std::string encodeRest();
// The records after the last rest mark of `bytes`, up to the first that is
// not whole (a write cut short).
std::vector<ChangeRecord> decodeChanges(std::string_view bytes);

class ChangeLog {
 public:
  explicit ChangeLog(std::filesystem::path index);
  ~ChangeLog();
  ChangeLog(const ChangeLog&) = delete;
  ChangeLog& operator=(const ChangeLog&) = delete;

  // Whether the file exists at all: an index with its change mark set and
  // no log was marked by a writer that kept no log.
  bool exists();
  // The log's length; 0 when it holds nothing or does not exist.
  uint64_t size();
  bool empty() { return size() == 0; }
  // Adds the record at the end, synced when asked (and the mode says so:
  // index_sync.h). Creates the file (and syncs its directory) the first time.
  void append(const ChangeRecord& record, bool sync) { append(record, sync, size()); }
  // The same at `length`, the log's length as size() gave it under the
  // index's write lock (no one else adds to it meanwhile).
  void append(const ChangeRecord& record, bool sync, uint64_t length);
  // True when no change is logged since the last rest mark (or the log is
  // empty): every logged change is on the disk in the index.
  bool atRest() { return atRest(size()); }
  // The same for a log of `length`, as size() gave it under the write lock.
  bool atRest(uint64_t length);
  // Appends the rest mark, without a sync (the index and the log were
  // synced just before; see doc/file_formats.md).
  void markRest();
  // Syncs what the log holds.
  void sync();
  // Every whole record after the last rest mark, in the order written.
  std::vector<ChangeRecord> readAll();
  // Cuts the log back to `length` (a record its writer undid itself).
  void cutBack(uint64_t length);
  // The open file (after exists() or append(); -1 when there is none).
  int descriptor() const { return fd_; }
  // Empties the log, synced.
  void clear();

 private:
  bool openExisting();
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace bjadi::dbf::ntx
