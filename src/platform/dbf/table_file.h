// One open table file (.dbf) of one work area: its header, record reads and
// writes at fixed offsets, the append protocol and the byte-range locks.
// Each TableFile has its own file description, so its locks exclude those of
// every other TableFile, in this process or another.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/dbf_header.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/file_map.h"

namespace bjadi::dbf {

class TableFile {
 public:
  // Opens the file and takes the open-mode lock (shared or exclusive, without
  // waiting). Returns nullptr when another opener's lock conflicts. Throws
  // Error for a missing, unreadable or damaged file.
  static std::unique_ptr<TableFile> open(const std::filesystem::path& path, bool exclusive);
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const TableHeader& header() const { return header_; }
  bool exclusive() const { return exclusive_; }

  // The record count as last read, and as it stands in the file now.
  uint32_t count() const { return header_.recordCount; }
  uint32_t refreshCount();

  // Reads record `recno` (1-based, within the file's count) into `record`.
  void readRecord(uint32_t recno, std::string& record) const;
  // Reads `n` consecutive records from `first` (all within the file's
  // count) into `records`, back to back, in one read.
  void readRecords(uint32_t first, uint32_t n, std::string& records) const;
  // Writes `bytes` into record `recno` at `offset` from its start.
  void writeRecordBytes(uint32_t recno, uint32_t offset, std::string_view bytes);

  // Appends `record` (a full record) under the append lock and, unless the
  // caller holds the file lock, leaves the new record locked. Returns the new
  // record number, or nothing when a lock could not be had at once.
  std::optional<uint32_t> appendRecord(std::string_view record, bool holdingFileLock);

  // Locks taken once without waiting; false on a conflict.
  bool lockRecord(uint32_t recno);
  void unlockRecord(uint32_t recno);
  bool lockFile();
  void unlockFile();  // also drops every record lock of this file description
  bool lockAppend();
  void unlockAppend();

  // Writes today's date as the last-update date.
  void stampUpdateDate();
  // Writes, beside the table, a whole table file with this header and
  // `records` (count of them), synced to the disk. For a pack.
  void writeCopy(const std::filesystem::path& file, const std::string& records, uint32_t count) const;
  // Renames `file` (a table written by writeCopy) over this table's file and
  // goes on with it, its exclusive open-mode lock taken before the rename.
  void adopt(const std::filesystem::path& file);

 private:
  TableFile(std::filesystem::path path, int fd, bool exclusive, TableHeader header);
  void writeCount(uint32_t count);
  [[noreturn]] void ioFailure(const std::string& what) const;

  // Reads through the mapping, else with pread; false on a short file.
  bool readAt(void* buf, size_t len, int64_t at) const;

  std::filesystem::path path_;
  int fd_;
  bool exclusive_;
  TableHeader header_;
  mutable FileMap map_;  // must follow the file if the descriptor is ever replaced
};

// Throws Error naming the file when a record's first byte is neither the
// live mark (blank) nor the deleted mark ('*').
void checkDeletionFlag(const std::filesystem::path& file, char flag, uint32_t recno);

// Today's local date.
Date today();


}  // namespace bjadi::dbf
