// A change of the stock tables written down before it is made: every record
// write, every append, the net change of every balance and item total and
// every number added to, in the order they are made. The plan is what the
// save journal holds (its text form: journal_text.h); the steps are made by
// step_runner.h and a step a dead writer began is finished by
// step_recovery.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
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
  // What the step will find, as the planner saw it under the save lock (a
  // LANGKAH note's text, see journal_text.h); empty when not planned.
  std::string expected;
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

// The step that overwrites these fields of record `recno` of the table of
// `role`; mark '-' leaves its deletion mark, '*' deletes it, '_' recalls it.
SaveStep writeStep(char role, uint32_t recno, FieldList fields, char mark = '-');
// The step that appends a record of these fields; the first `identifying`
// of them tell the record apart from others (see step_recovery.h).
SaveStep appendStep(char role, size_t identifying, FieldList fields);
// The step that adds delta to `field` of the first live record whose key in
// the index on `order` is `key` (each part padded to its field).
SaveStep addToFieldStep(char role, std::string order, std::string key, std::string field, double delta);

}  // namespace bjadi::store
