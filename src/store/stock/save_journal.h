// The save journal of a data directory: the file SIMPAN.JNL beside MASTBRJ,
// and the save lock every document save holds while it writes.
//
// A save takes the lock, writes what it is about to do (its plan, see
// journal_text.h) and syncs it, then notes each step just before it makes
// it, and when the document is complete syncs every file it wrote and
// empties the file (synced too). A writer that dies in between leaves the
// file non-empty with the lock free: whoever takes the lock next finishes
// that save before doing anything else.
//
// When the disk is synced, and why that is enough for a power cut:
// - the plan, before the first table is touched (begin): a save whose plan
//   is not on the disk has written nothing a later start must finish;
// - every table, memo and index file the save wrote, once each, just before
//   the journal is emptied (complete): what the save wrote is on the disk
//   before the plan that would redo it is gone, so no power cut leaves an
//   empty journal beside a save that did not reach the disk;
// - the journal's directory when the journal file was created, so the file
//   itself survives. A save creates and renames no other file.
// The notes of the steps are not synced: after a power cut any of a save's
// writes may be on the disk without its note, so every step is finished
// from what its note says or, without one, from what the plan said it would
// find (journal_text.h), and is made once either way.
// A save returns only after complete, so a document whose save returned
// survives a power cut.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace bjadi::store {

inline constexpr const char* kSaveJournalName = "SIMPAN.JNL";

// The journal file in `dir` (an existing one whatever its letter case).
std::filesystem::path saveJournalPath(const std::filesystem::path& dir);
// True when the journal in `dir` holds anything; reads without the lock.
bool saveJournalPending(const std::filesystem::path& dir);

class SaveJournal {
 public:
  // Opens (creating when absent) the journal in `dir` and takes the save
  // lock, waiting while another save holds it. Throws dbf::Error.
  explicit SaveJournal(const std::filesystem::path& dir);
  ~SaveJournal();
  SaveJournal(const SaveJournal&) = delete;
  SaveJournal& operator=(const SaveJournal&) = delete;

  const std::filesystem::path& path() const { return path_; }
  const std::filesystem::path& dir() const { return dir_; }
  // Everything in the file.
  std::string contents() const;
  // Replaces the contents by the plan and syncs it to the disk.
  void begin(const std::string& plan);
  // Adds one line after what is there.
  void note(const std::string& line);
  // Syncs every file this process wrote since its last sync (the save's
  // tables, memos and indexes, each once), then empties the journal and
  // syncs it: the save is complete.
  void complete();
  // Empties the file (a plan cut short: nothing of it was written).
  void clear();

 private:
  std::filesystem::path dir_, path_;
  int fd_ = -1;
  uint64_t end_ = 0;
};

}  // namespace bjadi::store
