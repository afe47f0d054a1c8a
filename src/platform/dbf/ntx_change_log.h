// The change log beside an index (KSTOCK6.NTX.jnl): the one change of
// several pages that was last made to the index, with every page as it was
// before and as the change leaves it, written and synced before the first
// page of the change is written. Whoever next takes the index's write lock
// and finds the change cut short (the header's change mark set, or, after a
// power cut, a log whose change the header does not show as made or never
// made) finishes it from the log or undoes it, so no exclusive access is
// needed. The record layout, and why each sync is enough: doc/file_formats.md.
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
  std::string before;  // empty for a page past the old end of the file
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

// The record's bytes; decode gives nothing for bytes that are not one whole
// record (a write cut short), checked against the record's own checksum.
std::string encodeChange(const ChangeRecord& record);
std::optional<ChangeRecord> decodeChange(std::string_view bytes);

// True when two header pages show the same committed state of the tree:
// the same version, root and first free page.
bool sameCommit(std::string_view header, std::string_view other);

class ChangeLog {
 public:
  explicit ChangeLog(std::filesystem::path index);
  ~ChangeLog();
  ChangeLog(const ChangeLog&) = delete;
  ChangeLog& operator=(const ChangeLog&) = delete;

  // Whether the file exists at all: an index with its change mark set and
  // no log was marked by a writer that kept no log.
  bool exists();
  // True when the log holds nothing (or does not exist).
  bool empty();
  // Writes the record over whatever the log held and syncs it. Creates the
  // file (and syncs its directory) the first time.
  void write(const ChangeRecord& record);
  // The record the log holds; nothing when it is empty or not whole.
  std::optional<ChangeRecord> read();
  // Empties the log (not synced: see doc/file_formats.md).
  void clear();

 private:
  bool openExisting();
  std::filesystem::path path_;
  int fd_ = -1;
};

}  // namespace bjadi::dbf::ntx
