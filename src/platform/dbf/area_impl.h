// The work area behind dbf::Area: one table file, its memo file, attached
// indexes, the current record buffer, locks, filter and relations.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "platform/dbf/key_expr.h"
#include "platform/dbf/memo_file.h"
#include "platform/dbf/ntx_file.h"
#include "platform/dbf/ntx_keys.h"
#include "platform/dbf/table_file.h"

namespace bjadi::dbf {

class AreaImpl final : public Area {
 public:
  AreaImpl(Session& session, std::string alias, std::unique_ptr<TableFile> table, std::unique_ptr<MemoFile> memo);
  ~AreaImpl() override;

  const std::string& alias() const override { return alias_; }
  const std::filesystem::path& path() const override { return table_->path(); }
  bool exclusive() const override { return table_->exclusive(); }
  const std::vector<Field>& fields() const override { return table_->header().fields; }
  int fieldIndex(std::string_view name) const override;

  uint32_t recCount() override { return table_->refreshCount(); }
  uint32_t recno() const override { return recno_; }
  bool eof() const override { return eof_; }
  bool bof() const override { return bof_; }
  bool found() const override { return found_; }
  void go(uint32_t recno) override;
  void goTop() override;
  void goBottom() override;
  void skip(long n = 1) override;

  bool deleted() const override { return rec_[0] == '*'; }
  std::string str(std::string_view field) const override;
  double num(std::string_view field) const override;
  Date date(std::string_view field) const override;
  bool logical(std::string_view field) const override;
  using Area::replace;
  void replace(std::string_view field, std::string_view value) override;
  void replace(std::string_view field, double value) override;
  void replace(std::string_view field, const Date& value) override;
  void replace(std::string_view field, bool value) override;
  void markDeleted() override;
  void recall() override;
  void blankRecord() override;
  void ensureIndexed() override;
  void repairKeys(uint32_t recno, const std::vector<std::pair<std::string, std::string>>& earlier = {}) override;

  bool append() override;
  bool lockRecord() override;
  bool lockFile() override;
  void unlock() override;

  void attachIndex(std::string_view name) override;
  void createIndex(const std::filesystem::path& ntxPath, std::string_view keyExpr, bool unique = false) override;
  void setOrder(int n) override;
  int order() const override { return order_; }
  int indexCount() const override { return int(indexes_.size()); }
  std::string indexExpression(int n) const override;
  std::filesystem::path indexPath(int n) const override;
  bool seek(std::string_view key, bool soft = false) override;
  std::string currentKey() const override;
  void reindex() override;
  void rebuildIndexesInPlace() override;
  void clearIndexes() override;

  void setFilter(std::function<bool(Area&)> predicate) override { filter_ = std::move(predicate); }
  void clearFilter() override { filter_ = nullptr; }
  void setRelation(Area& child, std::string_view keyExpr) override;
  void clearRelations() override { relations_.clear(); }
  void forgetRelationsTo(const Area& child);

  void pack() override;
  void zap() override;
  void flush() override;

 private:
  struct Index {
    std::unique_ptr<NtxFile> file;
    KeyExpr expr;
  };
  struct Relation {
    AreaImpl* child;
    KeyExpr expr;
  };
  // A place in the current order: the record and, in index order, its key.
  struct Pos {
    uint32_t recno = 0;
    std::string key;
  };

  // ---- positioning (area_moves.cpp) ----
  std::optional<Pos> firstPos();
  std::optional<Pos> lastPos();
  std::optional<Pos> nextPos(const Pos& at);
  std::optional<Pos> prevPos(const Pos& at);
  Pos currentPos() const;
  static std::optional<Pos> toPos(const std::optional<NtxEntry>& e);
  // Makes `at` current; false when it is hidden (deleted filter, area filter)
  // or its index entry has just been moved by another writer.
  bool land(const Pos& at);
  bool indexEntryExists(Index& ix, const Pos& at);
  // From `from` on (forward or backward), lands on the first visible record.
  bool walk(std::optional<Pos> from, bool forward);
  bool visible();
  void loadRecord(uint32_t recno);
  void setEof();
  void afterMove();

  // ---- fields and writes (area_fields.cpp) ----
  int requireField(std::string_view name) const;
  void requireRecord() const;
  void writeField(int field, std::string bytes);
  void writeMark(char mark);
  // Writes the appended record's buffered fields to the file in one piece.
  void writePendingBytes();
  void insertKey(Index& ix, const std::string& key, uint32_t recno);
  void releaseRecordLocks();
  // Drops the file lock or the record locks, whichever the area holds.
  void releaseAllLocks();
  // Puts a record appended by this area, and not yet indexed, into every
  // attached index under its keys as they stand now (see append()).
  void indexPending();

  // ---- indexes (area_indexes.cpp) ----
  void attachFile(const std::filesystem::path& path);
  void rebuild(Index& ix);
  // Pack and zap: the table keeps its undeleted records (or none), written
  // beside the old files with fresh indexes and renamed over them.
  void rewriteKeeping(bool undeleted);
  NtxKeys collectKeys(const KeyExpr& expr);
  void requireExclusive(const char* what) const;
  Index& controlling();

  Session& session_;
  std::string alias_;
  std::unique_ptr<TableFile> table_;
  std::unique_ptr<MemoFile> memo_;
  std::string rec_;    // the current record as read when the area last moved
  std::string blank_;  // a blank record
  std::string keyScratch_;  // reused for keys compared while moving
  // Field names recently looked up, as the caller spelt them.
  static constexpr size_t kRecentNames = 16;
  mutable std::vector<std::pair<std::string, int>> recentNames_;
  mutable size_t recentNext_ = 0;
  uint32_t recno_ = 1;
  bool eof_ = true, bof_ = true, found_ = false;
  std::vector<Index> indexes_;
  int order_ = 0;
  std::function<bool(Area&)> filter_;
  std::vector<Relation> relations_;
  std::vector<uint32_t> lockedRecords_;
  bool fileLocked_ = false;
  bool dirty_ = false;
  // The record this area appended and has not yet completed; 0 when none.
  // Writes to it stay in rec_ (pendingBytes_) and touch no index until
  // indexPending() writes the record once and puts its keys in.
  uint32_t pendingRecno_ = 0;
  bool pendingBytes_ = false;
};

}  // namespace bjadi::dbf
