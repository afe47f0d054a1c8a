// Field access, writes (straight to the file, with every attached index kept
// current), appends (written and indexed once, when complete) and record
// locks of a work area.
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/dbf/area_impl.h"
#include "platform/dbf/number_text.h"

namespace bjadi::dbf {

AreaImpl::AreaImpl(Session& session, std::string alias, std::unique_ptr<TableFile> table,
                   std::unique_ptr<MemoFile> memo)
    : session_(session), alias_(std::move(alias)), table_(std::move(table)), memo_(std::move(memo)) {
  blank_.assign(table_->header().recordLength, ' ');
  rec_ = blank_;
  recno_ = table_->count() + 1;
}

AreaImpl::~AreaImpl() {
  try {
    flush();
  } catch (...) {
    // Closing must not throw; the date stamp is only a courtesy to other readers.
  }
}

int AreaImpl::fieldIndex(std::string_view name) const {
  // Callers name the same few fields over and over, spelt the same way.
  for (const auto& [known, i] : recentNames_)
    if (known == name) return i;
  const auto& fs = fields();
  for (size_t i = 0; i < fs.size(); ++i)
    if (fs[i].name.size() == name.size() && strncasecmp(fs[i].name.data(), name.data(), name.size()) == 0) {
      if (recentNames_.size() < kRecentNames)
        recentNames_.emplace_back(std::string(name), int(i));
      else
        recentNames_[recentNext_++ % kRecentNames] = {std::string(name), int(i)};
      return int(i);
    }
  return -1;
}

int AreaImpl::requireField(std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) throw Error(path(), "tabel tidak mempunyai ruas " + std::string(name));
  return i;
}

void AreaImpl::requireRecord() const {
  if (eof_) throw Error(path(), "tidak ada rekaman aktif untuk ditulis (akhir berkas)");
}

std::string AreaImpl::str(std::string_view field) const {
  int i = requireField(field);
  const Field& f = fields()[i];
  std::string raw = rec_.substr(table_->header().offsets[i], f.width);
  if (f.type != 'M') return raw;
  const auto number = readNumber(raw);
  if (!number || *number < 0 || *number > 4294967295.0 || *number != double(uint32_t(*number)))
    throw Error(path(), "rekaman " + std::to_string(recno_) + ": penunjuk memo ruas " + f.name + " \"" + raw +
                            "\" tidak sah");
  const auto block = uint32_t(*number);
  if (block == 0) return {};
  if (!memo_) throw Error(path(), "ruas memo " + f.name + " tanpa berkas memo");
  return memo_->read(block);
}

double AreaImpl::num(std::string_view field) const {
  int i = requireField(field);
  const std::string_view raw = std::string_view(rec_).substr(table_->header().offsets[i], fields()[i].width);
  // Garbage read as 0 would be written back as a number by the next change.
  if (auto v = readNumber(raw)) return *v;
  throw Error(path(), "rekaman " + std::to_string(recno_) + ": ruas " + fields()[i].name + " berisi \"" +
                          std::string(raw) + "\", bukan angka");
}

Date AreaImpl::date(std::string_view field) const {
  int i = requireField(field);
  return Date::fromDtos(std::string_view(rec_).substr(table_->header().offsets[i], fields()[i].width));
}

bool AreaImpl::logical(std::string_view field) const {
  int i = requireField(field);
  char c = rec_[table_->header().offsets[i]];
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

void AreaImpl::replace(std::string_view field, std::string_view value) {
  int i = requireField(field);
  const Field& f = fields()[i];
  switch (f.type) {
    case 'N':
      return replace(field, parseNumber(value));
    case 'D':
      return replace(field, Date::fromDtos(value));
    case 'L':
      return replace(field, !value.empty() && std::string_view("TtYy").find(value[0]) != std::string_view::npos);
    case 'M': {
      requireRecord();
      if (value.empty()) return writeField(i, std::string(f.width, ' '));
      if (!memo_) throw Error(path(), "ruas memo " + f.name + " tanpa berkas memo");
      // The memo's next-free pointer is shared by all writers: take the append
      // lock for the moment of the write (others hold it only briefly).
      for (int tries = 0; !fileLocked_ && !table_->lockAppend(); ++tries) {
        if (tries == 10000) throw Error(path(), "berkas memo sibuk: kunci penambahan dipegang proses lain");
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      uint32_t block;
      try {
        block = memo_->append(value);
      } catch (...) {
        if (!fileLocked_) table_->unlockAppend();
        throw;
      }
      if (!fileLocked_) table_->unlockAppend();
      std::string text = std::to_string(block);
      return writeField(i, std::string(f.width - text.size(), ' ') + text);
    }
    default: {
      std::string bytes(value.substr(0, f.width));
      bytes.resize(f.width, ' ');
      return writeField(i, std::move(bytes));
    }
  }
}

void AreaImpl::replace(std::string_view field, double value) {
  int i = requireField(field);
  const Field& f = fields()[i];
  if (f.type != 'N') throw Error(path(), "ruas " + f.name + " bukan ruas angka");
  writeField(i, formatNumber(value, f.width, f.decimals));
}

void AreaImpl::replace(std::string_view field, const Date& value) {
  int i = requireField(field);
  const Field& f = fields()[i];
  if (f.type != 'D') throw Error(path(), "ruas " + f.name + " bukan ruas tanggal");
  writeField(i, value.dtos());
}

void AreaImpl::replace(std::string_view field, bool value) {
  int i = requireField(field);
  const Field& f = fields()[i];
  if (f.type != 'L') throw Error(path(), "ruas " + f.name + " bukan ruas logika");
  writeField(i, value ? "T" : "F");
}

void AreaImpl::insertKey(Index& ix, const std::string& key, uint32_t recno) {
  // A unique index keeps the first record of each key; the index file itself
  // passes over a second one under its lock.
  ix.file->insert(key, recno);
}

void AreaImpl::writeField(int field, std::string bytes) {
  requireRecord();
  uint32_t offset = table_->header().offsets[field];
  if (recno_ == pendingRecno_) {
    // Not complete yet: the record is written once and its keys go in once,
    // when it is complete (indexPending()).
    rec_.replace(offset, bytes.size(), bytes);
    pendingBytes_ = dirty_ = true;
    return;
  }
  std::vector<std::pair<Index*, std::string>> changed;
  for (auto& ix : indexes_)
    if (ix.expr.uses(field)) changed.emplace_back(&ix, ix.expr.evaluate(rec_));
  rec_.replace(offset, bytes.size(), bytes);
  table_->writeRecordBytes(recno_, offset, bytes);
  dirty_ = true;
  // The record is written first, then each entry moves to its new key in one
  // step under the index's lock, so the record is never missing from an
  // index. A reader that meets the old entry in between sees the mismatch
  // and waits for the move (see land()).
  for (auto& [ix, oldKey] : changed) {
    std::string newKey = ix->expr.evaluate(rec_);
    if (newKey != oldKey) ix->file->replaceKey(oldKey, newKey, recno_);
  }
}

void AreaImpl::markDeleted() { writeMark('*'); }

void AreaImpl::recall() { writeMark(' '); }

void AreaImpl::blankRecord() {
  requireRecord();
  const auto& fields = table_->header().fields;
  for (size_t i = 0; i < fields.size(); ++i) writeField(int(i), std::string(fields[i].width, ' '));
  recall();
}

void AreaImpl::writeMark(char mark) {
  requireRecord();
  rec_[0] = mark;
  dirty_ = true;
  if (recno_ == pendingRecno_)
    pendingBytes_ = true;
  else
    table_->writeRecordBytes(recno_, 0, std::string_view(&mark, 1));
}

void AreaImpl::writePendingBytes() {
  if (!pendingBytes_) return;
  table_->writeRecordBytes(pendingRecno_, 0, rec_);
  pendingBytes_ = false;
}

void AreaImpl::ensureIndexed() {
  requireRecord();
  indexPending();
  for (auto& ix : indexes_) {
    const std::string key = ix.expr.evaluate(rec_);
    ix.file->replaceKey(key, key, recno_);  // inserts only when absent
  }
}

void AreaImpl::repairKeys(uint32_t recno, const std::vector<std::pair<std::string, std::string>>& earlier) {
  go(recno);
  std::string before;
  if (!earlier.empty()) {
    before = eof_ ? blank_ : rec_;
    for (const auto& [name, text] : earlier) {
      const int i = requireField(name);
      const uint16_t width = fields()[i].width;
      std::string bytes = text.substr(0, width);
      bytes.resize(width, ' ');
      before.replace(table_->header().offsets[i], width, bytes);
    }
  }
  for (auto& ix : indexes_) {
    std::optional<std::string> key, earlierKey;
    if (!eof_) key = ix.expr.evaluate(rec_);
    if (!before.empty()) earlierKey = ix.expr.evaluate(before);
    ix.file->settleRecord(recno, key, earlierKey);
  }
}

void AreaImpl::releaseRecordLocks() {
  for (uint32_t r : lockedRecords_) table_->unlockRecord(r);
  lockedRecords_.clear();
}

void AreaImpl::indexPending() {
  if (!pendingRecno_) return;
  writePendingBytes();
  const uint32_t recno = pendingRecno_;
  pendingRecno_ = 0;  // once only, even when an index below throws
  std::string record;
  if (recno == recno_ && !eof_)
    record = rec_;
  else
    table_->readRecord(recno, record);  // the area has left it (a relation's end of file)
  for (auto& ix : indexes_) insertKey(ix, ix.expr.evaluate(record), recno);
}

bool AreaImpl::append() {
  indexPending();
  auto recno = table_->appendRecord(blank_, fileLocked_);
  if (!recno) return false;
  if (!fileLocked_) {
    // The new record's lock was taken by the append; drop the others.
    for (uint32_t r : lockedRecords_)
      if (r != *recno) table_->unlockRecord(r);
    lockedRecords_.assign(1, *recno);
  }
  rec_ = blank_;
  recno_ = *recno;
  eof_ = bof_ = false;
  dirty_ = true;
  pendingRecno_ = *recno;
  afterMove();
  return true;
}

bool AreaImpl::lockRecord() {
  indexPending();
  if (eof_) return false;
  if (!fileLocked_) {
    bool held = std::find(lockedRecords_.begin(), lockedRecords_.end(), recno_) != lockedRecords_.end();
    if (!held) {
      releaseRecordLocks();
      if (!table_->lockRecord(recno_)) return false;
    } else if (lockedRecords_.size() > 1) {
      for (uint32_t r : lockedRecords_)
        if (r != recno_) table_->unlockRecord(r);
    }
    lockedRecords_.assign(1, recno_);
  }
  // What others wrote before we got the lock is what we now build on.
  loadRecord(recno_);
  return true;
}

bool AreaImpl::lockFile() {
  indexPending();
  if (fileLocked_) return true;
  if (!table_->lockFile()) return false;
  fileLocked_ = true;
  lockedRecords_.clear();  // the file lock's range covers them
  return true;
}

void AreaImpl::unlock() {
  try {
    indexPending();  // while the record is still locked
  } catch (...) {
    // The caller hears why the record is not indexed; other workstations
    // must not be kept off the record (or the table) meanwhile.
    releaseAllLocks();
    throw;
  }
  releaseAllLocks();
}

void AreaImpl::releaseAllLocks() {
  if (fileLocked_)
    table_->unlockFile();
  else
    releaseRecordLocks();
  fileLocked_ = false;
  lockedRecords_.clear();
}

void AreaImpl::flush() {
  indexPending();
  if (!dirty_) return;
  table_->stampUpdateDate();
  dirty_ = false;
}

}  // namespace bjadi::dbf
