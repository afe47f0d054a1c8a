// The table engine: dBase III tables (.dbf, .dbt memos) with NTX indexes,
// shared between processes with byte-range locks.
//
// The file formats as this engine writes and accepts them, the index change
// log and when each file is synced: doc/file_formats.md. The lock bytes and
// the order in which locks are taken: doc/locking.md.
//
// Everything above src/platform talks to tables through this header only.
// Nothing here knows about warehouses.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::dbf {

// A file that is missing, damaged or does not match what it claims to be.
// The message always names the file; for an index it also says that a
// rebuild (bjadi-admin reindex) mends it.
class Error : public std::runtime_error {
 public:
  Error(std::filesystem::path file, const std::string& what);
  const std::filesystem::path& file() const { return file_; }

 private:
  std::filesystem::path file_;
};

// One field of a table. type is 'C', 'N', 'D', 'L' or 'M'. Character fields
// may be up to 65535 wide (the width's high byte is stored as the decimals byte).
struct Field {
  std::string name;  // upper case, at most 10 characters
  char type = 'C';
  uint16_t width = 0;
  uint8_t decimals = 0;
};

// Creates an empty table (and its .dbt when a memo field is present),
// replacing any existing file of that name.
void createTable(const std::filesystem::path& dbfPath, const std::vector<Field>& fields);

// ---- durability ------------------------------------------------------------
// Syncs (fdatasync) every table, memo and index file this process wrote
// since that file's last sync, each once, whether its area is still open or
// not. Call it before telling anyone that the writes are on the disk (a save
// calls it before it empties its journal). Throws Error naming a file that
// cannot be synced.
void syncWritten();
// Syncs a directory's entries (fsync on the directory), after a file in it
// was created or renamed, so that the name survives a power cut.
void syncDirectory(const std::filesystem::path& dir);

// What is wrong with a table's memo file (.dbt) beyond what reading its
// records shows: block 0's next-free block number against the file's
// length (a file cut short, or one whose next text would be misplaced).
// Each line names the file; empty when there is no memo file or it agrees.
std::vector<std::string> memoFileProblems(const std::filesystem::path& table);

// What can be seen of the mount that holds the data directory that would
// break the locks or let stale data be read on this workstation (an NFS
// mount with nolock or attribute caching, an SMB mount with cache=loose or
// nobrl): empty when nothing is amiss, else a warning whose lines are
// separated by ';'. doc/locking.md says what a mount must not do.
std::string mountWarning(const std::filesystem::path& dataRoot);
// True when `dir` lies on a network (or user-space) file system, or its
// file system cannot be told: writes there may sit in a workstation's own
// cache, which a reboot of the server does not see.
bool sharedOverNetwork(const std::filesystem::path& dir);

class Session;

// One work area: a table open under an alias, with its attached indexes,
// its position, filter and relations.
//
// Field values are written through to the file at once (and every attached
// index is updated), so other processes see them on their next read. The
// one exception is a record this area has just appended: see append().
// Reading a field reads the record as it was when the area last moved onto
// it; moving (go, skip, seek, ...) re-reads from the file.
class Area {
 public:
  virtual ~Area() = default;

  virtual const std::string& alias() const = 0;
  virtual const std::filesystem::path& path() const = 0;
  virtual bool exclusive() const = 0;
  virtual const std::vector<Field>& fields() const = 0;
  // Case-insensitive; -1 when the table has no such field.
  virtual int fieldIndex(std::string_view name) const = 0;

  // ---- position -------------------------------------------------------
  // Record count as it stands in the file now (other processes' appends included).
  virtual uint32_t recCount() = 0;
  // Current record number; recCount()+1 at end of file.
  virtual uint32_t recno() const = 0;
  virtual bool eof() const = 0;
  virtual bool bof() const = 0;
  // Result of the last seek.
  virtual bool found() const = 0;
  // Physical positioning (ignores order, filter and deleted filter).
  virtual void go(uint32_t recno) = 0;
  // Logical positioning: in the controlling index order when there is one,
  // skipping records hidden by the deleted filter and the area's filter.
  virtual void goTop() = 0;
  virtual void goBottom() = 0;
  virtual void skip(long n = 1) = 0;

  // ---- the current record ----------------------------------------------
  virtual bool deleted() const = 0;
  // Raw field text as stored: C with its trailing blanks, N right-aligned,
  // D "YYYYMMDD" or blanks, L one letter, M the memo's text.
  virtual std::string str(std::string_view field) const = 0;
  virtual double num(std::string_view field) const = 0;  // blank = 0
  virtual Date date(std::string_view field) const = 0;   // blank = empty date
  virtual bool logical(std::string_view field) const = 0;  // T, t, Y, y = true

  // Writes: C is blank-padded or cut to the width; N is formatted to width
  // and decimals (rounded half away from zero; asterisks when too wide);
  // M stores the text in the .dbt. Writing at end of file, to an unknown
  // field or with a value of the wrong type throws Error.
  virtual void replace(std::string_view field, std::string_view value) = 0;
  virtual void replace(std::string_view field, double value) = 0;
  virtual void replace(std::string_view field, const Date& value) = 0;
  virtual void replace(std::string_view field, bool value) = 0;
  void replace(std::string_view field, const char* value) { replace(field, std::string_view(value)); }
  void replace(std::string_view field, int value) { replace(field, static_cast<double>(value)); }
  virtual void markDeleted() = 0;
  virtual void recall() = 0;
  // Blanks every field of the current record and recalls it: the record as
  // an append leaves it (its keys move as with replace).
  virtual void blankRecord() = 0;
  // Puts the current record into every attached index under its present
  // keys where it is missing: finishes an append that a writer killed in
  // the middle left out of the indexes. The caller holds the record's lock.
  virtual void ensureIndexed() = 0;
  // Makes every attached index hold exactly one entry for record `recno`,
  // the right one for its contents as they stand in the file now: removes
  // the entry under the key of its earlier contents and any other entry of
  // that record number (stale or doubled), and inserts the right key where
  // it is missing. A record beyond the end of the table keeps no entry.
  // `earlier` gives, when known, the fields the record held before the
  // change that was cut short (name, text as stored); fields not named are
  // taken as they stand now. For recovery after a writer stopped between a
  // record write and its key moves. The caller holds the record's lock (or
  // the file lock); the area is left on the record.
  virtual void repairKeys(uint32_t recno, const std::vector<std::pair<std::string, std::string>>& earlier = {}) = 0;

  // ---- appends and locks (each tried once; the caller retries) --------
  // Appends a blank record, makes it current and leaves it locked (the other
  // record locks of this area are released). False on a lock conflict.
  //
  // The new record enters the attached indexes once, with its final keys:
  // writes to it reach the table at once but touch no index until the area
  // unlocks, appends again, locks, moves (go, goTop, goBottom, skip, seek),
  // changes order or indexes, packs, zaps, flushes or is closed. So a seek
  // in this area right after the writes finds the record where it belongs,
  // while other processes find it in the indexes only once the appender has
  // unlocked it or moved on (the record itself stays locked meanwhile); no
  // one ever meets it under a blank key. A process that dies in between
  // leaves the record in the table but not in the indexes: bjadi-admin check
  // reports it and bjadi-admin reindex mends it.
  virtual bool append() = 0;
  // Locks the current record, releasing the area's other record locks, and
  // re-reads it, so the writes that follow build on what others last wrote.
  virtual bool lockRecord() = 0;
  // Locks the whole table against other writers.
  virtual bool lockFile() = 0;
  // Releases every lock this area holds.
  virtual void unlock() = 0;

  // ---- indexes --------------------------------------------------------
  // Attaches an index file found by the session's search rules (or a path).
  // The first attached becomes the controlling order. Throws Error when the
  // file is missing or damaged or its key does not fit the table.
  virtual void attachIndex(std::string_view name) = 0;
  // Builds an index file from a key expression and attaches it.
  virtual void createIndex(const std::filesystem::path& ntxPath, std::string_view keyExpr,
                           bool unique = false) = 0;
  // 1-based position among the attached indexes; 0 = natural order.
  virtual void setOrder(int n) = 0;
  virtual int order() const = 0;
  virtual int indexCount() const = 0;
  virtual std::string indexExpression(int n) const = 0;
  virtual std::filesystem::path indexPath(int n) const = 0;
  // Seek in the controlling order. The value is compared over its own
  // length: the first visible record whose key begins with it (or, when
  // soft, the first at or after it) becomes current. A failed hard seek
  // leaves the area at end of file.
  virtual bool seek(std::string_view key, bool soft = false) = 0;
  // Key of the current record in the controlling order.
  virtual std::string currentKey() const = 0;
  // Rebuilds every attached index from the table.
  virtual void reindex() = 0;
  // The same in place while the table is shared (NtxFile::replaceTree), for
  // mending indexes a power cut may have torn; the caller holds off the
  // table's writers (the save lock).
  virtual void rebuildIndexesInPlace() = 0;
  // Detaches all indexes.
  virtual void clearIndexes() = 0;

  // ---- filters and relations -------------------------------------------
  // Records for which the predicate is false are skipped by logical moves.
  virtual void setFilter(std::function<bool(Area&)> predicate) = 0;
  virtual void clearFilter() = 0;
  // Whenever this area moves, `child` seeks the value of keyExpr evaluated
  // on this area's current record (end of file in the child when not found).
  virtual void setRelation(Area& child, std::string_view keyExpr) = 0;
  virtual void clearRelations() = 0;

  // ---- maintenance (needs an exclusive open) -----------------------------
  virtual void pack() = 0;   // drops deleted records, rebuilds attached indexes
  virtual void zap() = 0;    // drops all records, rebuilds attached indexes
  // Pushes buffered header changes to the file (also done on close).
  virtual void flush() = 0;
};

// The work areas of one run of the program, with the search path and the
// deleted filter. Not thread-safe; one per process in practice, but two
// sessions (or two areas) on one file exclude each other like two processes.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Where bare names are looked for: the start directory first, then each
  // of these in order. Names match without regard to case; paths from the
  // data may use backslashes (see hostPath).
  void setStartDirectory(const std::filesystem::path& dir);
  // The start directory (the process's current directory until set).
  const std::filesystem::path& startDirectory() const;
  void setSearchPath(std::vector<std::filesystem::path> dirs);
  const std::vector<std::filesystem::path>& searchPath() const;
  // Finds an existing file: `name` may carry a directory (absolute, or
  // relative to the start directory); `ext` (".dbf", ".ntx") is added when
  // the name has none. Each path component matches without regard to case.
  std::optional<std::filesystem::path> find(std::string_view name, std::string_view ext) const;

  enum class OpenStatus { Opened, Conflict };
  // Opens a table into a new area and makes it current. Conflict when
  // another opener holds it in a way that excludes this open (nothing is
  // opened then). Throws Error for a missing or damaged file or an alias
  // already in use.
  OpenStatus use(std::string_view name, bool exclusive, std::string_view alias = {});

  Area& current();
  bool hasCurrent() const;
  // Makes the area current; throws std::out_of_range for an unknown alias.
  Area& select(std::string_view alias);
  Area* find(std::string_view alias);
  void close(std::string_view alias);
  void closeAll();
  std::vector<std::string> aliases() const;

  // SET DELETED: on by default.
  void setDeletedFilter(bool on);
  bool deletedFilter() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "F:\DATA\2026-12\" -> "F:/DATA/2026-12/" (the drive letter stays as a
// plain path component); used once wherever a path read from the data is
// turned into a host path.
std::filesystem::path hostPath(std::string_view dataPath);

}  // namespace bjadi::dbf
