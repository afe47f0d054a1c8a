// SIMPAN.JNL as a log of the saves made since its last checkpoint (see
// save_journal.h):
//
//   BJADI SIMPAN 5            the log's own first line (a program that knows
//                             one save per file only refuses it as later)
//   BOOT id                   the boot of the machine in which the log was begun
//   BJADI SIMPAN 4 ...        a save: its plan and LANGKAH notes (journal_text.h)
//   SELESAI                   that save is complete
//   BJADI SIMPAN 4 ...        the next save, ...
//
// A file that begins with a plan holds one save in the earlier form, which
// was emptied after each save: that save is pending whatever it shows.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bjadi::store {

inline constexpr const char* kSaveDoneLine = "SELESAI";

struct LoggedSave {
  size_t at = 0;      // where its plan begins in the file
  std::string text;   // plan and notes, without the SELESAI line
  bool done = false;
};

struct SaveLog {
  bool logForm = false;  // false: one save in the earlier form
  std::string boot;
  std::vector<LoggedSave> saves;
};

SaveLog readSaveLog(const std::string& text);
// The first two lines of a log begun in the boot `boot`.
std::string saveLogHead(const std::string& boot);
// The boot id the kernel gives this run of the machine (what a power cut or
// a reboot changes); empty when it cannot be read.
const std::string& currentBoot();

}  // namespace bjadi::store
