// The save journal's text (save_journal.h): a save plan (save_plan.h) and
// the notes of the steps begun, one line each, so that an administrator can
// read it.
//
//   BJADI SIMPAN 1                         2 when a table of a further role is written,
//                                          3 when a NILAI step is planned, 4 when a step says
//                                          what it will find
//   TABEL role dbf-file index-file...      role I headers, K ledger, S balances, M item master;
//                                          further roles: P receivables (PIUTANG), T SETUP,
//                                          E goods not loaded (EXPED7), C the headers of the
//                                          document a return realises
//   TULIS role recno mark field...         overwrite a record; mark - (leave), * (delete), _ (recall)
//   TAMBAH role n field...                 append a record; its first n fields identify it (a
//                                          record a writer began holds each field blank or as planned)
//   SALDO gudang kode delta                add to the balance (created when missing)
//   TOTAL kode delta                       add to MASTBRJ.JUMLAH (skipped when the item is missing)
//   NILAI role order field delta key       add to a number of the first live record with that key
//                                          in the index on order (skipped when there is none)
//   ... @seen                              (version 4) any step line may end its fixed part with
//                                          what the step will find, as planned (same form as the
//                                          LANGKAH notes below)
//   AKHIR steps                            the plan is complete
//   LANGKAH i seen                         step i begun; seen: - | A before | B count | C (no record)
//                                          | R field... (TULIS: what the fields held before, as stored)
//
// A field is NAME=Tvalue with T one of S (text), N (number), D (date
// YYYYMMDD), L (T/F). Paths are relative to the journal's directory. Any
// byte that is not a printable character other than '%', '=' and '@' is written
// as %XX.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/stock/save_plan.h"

namespace bjadi::store {

std::string encodePlan(const SavePlan& plan, const std::filesystem::path& dir);

// What a journal says: the plan, the last step begun, and what each step
// noted it saw (the last note of a step counts).
struct JournalState {
  SavePlan plan;
  std::optional<size_t> begun;
  std::map<size_t, std::string> seen;
};
// Nothing when the plan is not complete (the save never began writing).
std::optional<JournalState> decodeJournal(const std::string& text, const std::filesystem::path& dir);
std::string stepNote(size_t step, const std::string& seen);
// True when the journal was written by a later version of the program (its
// plan cannot be read here, but may have begun).
bool journalOfLaterVersion(const std::string& text);

// A number as the journal writes it (exact when read back).
std::string journalNumber(double v);
// The fields of a record as stored (name, raw text), before a write.
using StoredFields = std::vector<std::pair<std::string, std::string>>;
// What a LANGKAH note saw: its letter ('-' when none), its number (A, B)
// or the fields a write was about to change (R).
struct StepSeen {
  char kind = '-';
  double value = 0;
  StoredFields earlier;
};
StepSeen parseSeen(const std::string& seen);
// The note of a write about to change fields that held `earlier`.
std::string earlierSeen(const StoredFields& earlier);

}  // namespace bjadi::store
