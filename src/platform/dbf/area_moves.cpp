// Positioning of a work area: physical and logical moves, seeks, the deleted
// filter, the area filter and relations.
#include <chrono>
#include <thread>

#include "platform/dbf/area_impl.h"

namespace bjadi::dbf {
namespace {

// How long a key that disagrees with its record is given to be put right by
// the writer that is moving it. A writer moves an entry in one locked step
// (the record is never missing from the index), but it writes the record
// just before that step, so a reader can meet the old entry beside the new
// record for the length of one index update; only that gap is waited for.
constexpr int kMismatchRetries = 100;
constexpr auto kMismatchPause = std::chrono::milliseconds(2);

}  // namespace

void AreaImpl::loadRecord(uint32_t recno) {
  writePendingBytes();
  table_->readRecord(recno, rec_);
  checkDeletionFlag(path(), rec_[0], recno);
  recno_ = recno;
  eof_ = false;
}

void AreaImpl::setEof() {
  writePendingBytes();
  recno_ = table_->refreshCount() + 1;
  rec_ = blank_;
  eof_ = true;
}

bool AreaImpl::visible() {
  if (session_.deletedFilter() && rec_[0] == '*') return false;
  return !filter_ || filter_(*this);
}

std::optional<AreaImpl::Pos> AreaImpl::toPos(const std::optional<NtxEntry>& e) {
  if (!e) return std::nullopt;
  return Pos{e->recno, e->key};
}

std::optional<AreaImpl::Pos> AreaImpl::firstPos() {
  if (order_) return toPos(controlling().file->first());
  if (table_->count() == 0 && table_->refreshCount() == 0) return std::nullopt;
  return Pos{1, {}};
}

std::optional<AreaImpl::Pos> AreaImpl::lastPos() {
  if (order_) return toPos(controlling().file->last());
  uint32_t n = table_->refreshCount();
  if (n == 0) return std::nullopt;
  return Pos{n, {}};
}

std::optional<AreaImpl::Pos> AreaImpl::nextPos(const Pos& at) {
  if (order_) return toPos(controlling().file->next({at.key, at.recno}));
  // The cached count is enough until it runs out; then look for new appends.
  if (at.recno + 1 > table_->count() && at.recno + 1 > table_->refreshCount()) return std::nullopt;
  return Pos{at.recno + 1, {}};
}

std::optional<AreaImpl::Pos> AreaImpl::prevPos(const Pos& at) {
  if (order_) return toPos(controlling().file->prev({at.key, at.recno}));
  if (at.recno <= 1) return std::nullopt;
  return Pos{std::min(at.recno - 1, table_->count()), {}};
}

AreaImpl::Pos AreaImpl::currentPos() const {
  return Pos{recno_, order_ ? indexes_[order_ - 1].expr.evaluate(rec_) : std::string()};
}

bool AreaImpl::indexEntryExists(Index& ix, const Pos& at) {
  NtxEntry entry{at.key, at.recno};
  auto before = ix.file->prev(entry);
  auto here = before ? ix.file->next(*before) : ix.file->first();
  return here && *here == entry;
}

bool AreaImpl::land(const Pos& at) {
  if (!order_) {
    loadRecord(at.recno);
    return visible();
  }
  Index& ix = controlling();
  if (at.recno == 0 || (at.recno > table_->count() && at.recno > table_->refreshCount()))
    throw Error(ix.file->path(), "entri indeks menunjuk rekaman " + std::to_string(at.recno) + " tetapi tabel " +
                                     table_->path().filename().string() + " hanya berisi " +
                                     std::to_string(table_->count()) + " rekaman; " + kReindexHint);
  for (int attempt = 0;; ++attempt) {
    loadRecord(at.recno);
    ix.expr.evaluateInto(rec_, keyScratch_);
    if (keyScratch_ == at.key) break;
    // Another writer may be moving this record's entry right now: once the
    // entry has gone, it is simply passed over.
    if (!indexEntryExists(ix, at)) return false;
    if (attempt == kMismatchRetries)
      throw Error(ix.file->path(), "kunci indeks \"" + at.key + "\" tidak sesuai dengan rekaman " +
                                       std::to_string(at.recno) + " tabel " + table_->path().filename().string() +
                                       " (kuncinya \"" + ix.expr.evaluate(rec_) + "\"); " + kReindexHint);
    std::this_thread::sleep_for(kMismatchPause);
  }
  return visible();
}

bool AreaImpl::walk(std::optional<Pos> from, bool forward) {
  while (from) {
    if (land(*from)) return true;
    from = forward ? nextPos(*from) : prevPos(*from);
  }
  return false;
}

void AreaImpl::afterMove() {
  for (auto& r : relations_) {
    if (eof_) {
      r.child->indexPending();
      r.child->setEof();
      r.child->found_ = false;
      r.child->bof_ = false;
      r.child->afterMove();
    } else {
      r.child->seek(r.expr.evaluate(rec_), false);
    }
  }
}

// Every move first indexes a record this area appended, so that the move
// (and any seek or skip after it) finds that record in its final place.
void AreaImpl::go(uint32_t recno) {
  indexPending();
  bof_ = false;
  if (recno >= 1 && (recno <= table_->count() || recno <= table_->refreshCount()))
    loadRecord(recno);
  else
    setEof();
  afterMove();
}

void AreaImpl::goTop() {
  indexPending();
  if (!walk(firstPos(), true)) setEof();
  bof_ = eof_;
  afterMove();
}

void AreaImpl::goBottom() {
  indexPending();
  if (!walk(lastPos(), false)) setEof();
  bof_ = eof_;
  afterMove();
}

void AreaImpl::skip(long n) {
  indexPending();
  bof_ = false;
  if (n == 0) {
    if (!eof_) loadRecord(recno_);
  }
  for (long i = 0; i < n && !eof_; ++i)
    if (!walk(nextPos(currentPos()), true)) setEof();
  for (long i = 0; i > n; --i) {
    if (eof_) {
      if (!walk(lastPos(), false)) {
        setEof();
        bof_ = true;
        break;
      }
      continue;
    }
    if (!walk(prevPos(currentPos()), false)) {
      // Ran off the top: stay on the first visible record, at beginning of file.
      if (!walk(firstPos(), true)) setEof();
      bof_ = true;
      break;
    }
  }
  afterMove();
}

bool AreaImpl::seek(std::string_view key, bool soft) {
  indexPending();
  Index& ix = controlling();
  std::string want(key.substr(0, std::min<size_t>(key.size(), ix.file->keySize())));
  bof_ = false;
  found_ = false;
  if (walk(toPos(ix.file->lowerBound(want)), true)) {
    found_ = ix.expr.evaluate(rec_).compare(0, want.size(), want) == 0;
    if (!found_ && !soft) setEof();
  } else {
    setEof();
  }
  afterMove();
  return found_;
}

}  // namespace bjadi::dbf
