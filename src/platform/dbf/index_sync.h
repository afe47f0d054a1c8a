// When an index's change log is synced (see ntx_change_log.h and
// doc/file_formats.md). The program keeps the default outside its saves; a
// journalled save, whose log names every index it touches and whose
// recovery after a power cut rebuilds them, and a run that never syncs its
// other writes either (a benchmark against a store run without syncs) use
// the lighter mode.
#pragma once

namespace bjadi::dbf {

enum class IndexLogSync {
  // Each change of several pages syncs its log record before its first page
  // is written: an index is whole after a power cut at any moment.
  EveryChange,
  // The log is synced by syncWritten(), before the index: an index is whole
  // after a power cut at any moment except while the kernel may already have
  // written pages of a change whose log record it had not written yet.
  AtSyncWritten,
};

void setIndexLogSync(IndexLogSync mode);
IndexLogSync indexLogSync();

// The end of a journalled save: every index this process wrote since its
// last sync empties its change log, unsynced (the save journal names them
// all and mends a power cut), so that no writer opening an index alone
// writes a finished save's logged changes again.
void emptyIndexLogsWritten();

// Inside a journalled save, which holds the save lock: the keys of the
// records it appends go into each index's cached pages alone, and each
// index is written once, as one change, by writeDeferredIndexes() (or
// when the scope ends). A save cut short before that leaves the keys to
// the journal's recovery, which puts in the keys of every record its
// steps name; a power cut rebuilds the indexes the journal names.
class ScopedDeferredIndexWrites {
 public:
  ScopedDeferredIndexWrites();
  ~ScopedDeferredIndexWrites();
  ScopedDeferredIndexWrites(const ScopedDeferredIndexWrites&) = delete;
  ScopedDeferredIndexWrites& operator=(const ScopedDeferredIndexWrites&) = delete;
};
void writeDeferredIndexes();

// The mode for as long as it lives, then the one before.
class ScopedIndexLogSync {
 public:
  explicit ScopedIndexLogSync(IndexLogSync mode) : before_(indexLogSync()) { setIndexLogSync(mode); }
  ~ScopedIndexLogSync() { setIndexLogSync(before_); }
  ScopedIndexLogSync(const ScopedIndexLogSync&) = delete;
  ScopedIndexLogSync& operator=(const ScopedIndexLogSync&) = delete;

 private:
  IndexLogSync before_;
};

}  // namespace bjadi::dbf
