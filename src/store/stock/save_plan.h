// A document save written down before it is made: every record write, every
// append and the net change of every balance and item total, in the order
// they are made. The plan is what the save journal holds (save_journal.h);
// it is text, one step a line, so that an administrator can read it.
//
//   BJADI SIMPAN 1                         2 when a table of a further role is written,
//                                          3 when a NILAI step is planned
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
//   AKHIR steps                            the plan is complete
//   LANGKAH i seen                         step i begun; seen: - | A before | B count | C (no record)
//
// A field is NAME=Tvalue with T one of S (text), N (number), D (date
// YYYYMMDD), L (T/F). Paths are relative to the journal's directory. Any
// byte that is not a printable character other than '%' and '=' is written
// as %XX.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "store/stock/movement_save.h"

namespace bjadi::store {

struct SaveStep {
  enum class Kind { Write, Append, Balance, ItemTotal, AddToField } kind = Kind::Write;
  char role = 'K';      // Write, Append, AddToField: the table's role ('I' headers, 'K' ledger, ...)
  uint32_t recno = 0;   // Write
  char mark = '-';      // Write
  FieldList fields;     // Write, Append
  size_t identifying = 0;  // Append
  std::string gudang, kode;  // Balance (both), ItemTotal (kode)
  double delta = 0;      // Balance, ItemTotal, AddToField
  // AddToField: the record's key in the index on `order`, and the field.
  std::string order, key, field;
};

struct SavePlan {
  struct Table {
    char role = 'K';
    std::filesystem::path dbf;
    std::vector<std::filesystem::path> indexes;
  };
  std::vector<Table> tables;
  std::vector<SaveStep> steps;
  std::string document;  // FORM + " " + INVOICE, for messages
};

// The work areas a plan is carried out on.
struct SaveAreas {
  dbf::Session& session;
  dbf::Area* headers;  // may be absent when the plan writes no header
  dbf::Area& ledger;
  dbf::Area& stock;
  dbf::Area& master;
  // Tables of further roles ('P' receivables, 'T' SETUP, ...) a plan writes.
  std::vector<std::pair<char, dbf::Area*>> others;
  dbf::Area& byRole(char role);
};

// Adds the table of `area` to the plan under `role`, with the indexes
// attached to it (the journal's recovery attaches the same).
void addTable(SavePlan& plan, char role, dbf::Area& area);

// Net change of each (warehouse, item) balance, both trimmed.
using BalanceChanges = std::map<std::pair<std::string, std::string>, double>;
// The steps that make those changes: one per balance that moves, then one
// per item total that moves.
void addBalanceSteps(SavePlan& plan, const BalanceChanges& changes);

// The plan of saving `doc` (its number already drawn) as the files stand.
SavePlan planMovement(SaveAreas& areas, const MovementDocument& doc);
// The same for documents saved together (of different forms); the balances
// and item totals move once each by what all of them change.
SavePlan planMovements(SaveAreas& areas, const std::vector<MovementDocument>& docs);

// The step that adds delta to `field` of the first live record whose key in
// the index on `order` is `key` (each part padded to its field).
SaveStep addToFieldStep(char role, std::string order, std::string key, std::string field, double delta);

std::string encodePlan(const SavePlan& plan, const std::filesystem::path& dir);

// What a journal says: the plan, and the last step begun with what it saw.
struct JournalState {
  SavePlan plan;
  std::optional<size_t> begun;
  std::string seen;
};
// Nothing when the plan is not complete (the save never began writing).
std::optional<JournalState> decodeJournal(const std::string& text, const std::filesystem::path& dir);
std::string stepNote(size_t step, const std::string& seen);
// True when the journal was written by a later version of the program (its
// plan cannot be read here, but may have begun).
bool journalOfLaterVersion(const std::string& text);

// Makes steps from..end, telling `note` what each saw before it writes.
void runSteps(const SavePlan& plan, SaveAreas& areas, size_t from,
              const std::function<void(size_t step, const std::string& seen)>& note);
// Completes a step that a writer began and died in, from what it saw then.
// Returns a problem (in the operator's words) when the files no longer show
// whether the step was made; the step is then left as it is.
std::optional<std::string> finishStep(const SavePlan& plan, size_t step, const std::string& seen,
                                      SaveAreas& areas);

}  // namespace bjadi::store
