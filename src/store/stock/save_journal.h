// The save journal of a data directory: the file SIMPAN.JNL beside MASTBRJ,
// and the save lock every document save holds while it writes.
//
// The journal is a log of the saves made since its last checkpoint
// (save_log.h). A save takes the lock, appends what it is about to do (its
// plan, see journal_text.h) and syncs it, notes each step just before it
// makes it, and ends with SELESAI. The tables, memos and indexes it wrote
// are not synced then: a checkpoint, now and then, syncs every file the
// logged saves named and empties the log. A writer that dies in the middle
// leaves its save without SELESAI with the lock free: whoever takes the
// lock next finishes that save before doing anything else.
//
// When the disk is synced, and why that is enough for a power cut:
// - the plan, before the first table is touched (begin): a save whose plan
//   is not on the disk has written nothing a later start must finish, and a
//   save that returned has its plan on the disk;
// - at a checkpoint, every table, memo and index file (and index change
//   log) a logged save named, once each, then the emptied log: nothing the
//   log promised can be lost once it is gone;
// - the journal's directory when the journal file was created.
// A power cut between checkpoints may lose any of the writes made since the
// last one. The log's BOOT line tells the next start (a different boot id):
// it rebuilds every index of the tables the log names, in place, and makes
// every logged save again from its plan, each step to the value its plan
// says it leaves (save_recovery.h), then checkpoints. A kill loses nothing
// the kernel was given, so only the last save (without SELESAI) is finished.
// On a network file system a workstation's reboot is not seen by the
// others: there every save checkpoints before it returns.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace bjadi::store {

inline constexpr const char* kSaveJournalName = "SIMPAN.JNL";

// The journal file in `dir` (an existing one whatever its letter case).
std::filesystem::path saveJournalPath(const std::filesystem::path& dir);
// True when the journal in `dir` holds a save to finish (cut short, or
// logged before a power cut); reads without the lock.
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
  // True when nothing in it is left to finish (see saveJournalPending).
  bool settled() const;
  // Appends a save's plan (the log's head first when the log is empty) and
  // syncs it to the disk.
  void begin(const std::string& plan);
  // Adds one line after what is there.
  void note(const std::string& line);
  // Replaces the save that begins at `at` (the last one) by `text`, synced.
  void rewriteFrom(uint64_t at, const std::string& text);
  // Drops what begins at `at` (a plan cut short: nothing of it was written).
  void dropFrom(uint64_t at);
  // Ends the save (SELESAI), then checkpoints when one is due: the log has
  // grown long, is of the earlier form, or lies on a network file system.
  void complete();
  // Syncs every file the logged saves named and the files this process
  // wrote, then empties the log (synced).
  void checkpoint();
  // Empties the file (synced).
  void clear();

 private:
  std::filesystem::path dir_, path_;
  int fd_ = -1;
  uint64_t end_ = 0;
  bool earlierForm_ = false;  // holds one save in the form emptied after each save
};

}  // namespace bjadi::store
