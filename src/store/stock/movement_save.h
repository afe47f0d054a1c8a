// The save sequence of a stock-movement document, shared by every entry
// screen: availability check (outgoing documents), number, header, replay of
// the ledger rows the document already has, new rows, and the net change of
// every balance and item total, one record at a time under its own lock.
//
// The save is all or nothing: it is planned and written to the save journal
// first, under the save lock of the data directory, and a save that a
// workstation left half-made is finished by the next one (save_journal.h).
//
// Saving a document again replays it: the balances end as if the old version
// had never been saved and the new version saved once. Rows of lines that
// were removed are marked deleted (their pieces given back) and are reused,
// undeleted, when the document grows again.
//
// Works on the areas "Stock", "MASTBRJ", "SETUP", "Kartu" (index on
// FORM+INVOICE attached) and "Invoice" (index on FORM+INVOICE attached) of
// bjadi::store::db(); the caller's current area stays current.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

using FieldValue = std::variant<std::string, double, Date, bool>;
using FieldList = std::vector<std::pair<std::string, FieldValue>>;

// Writes each value to the field of that name in the current record.
void writeFields(dbf::Area& area, const FieldList& fields);

struct MovementLine {
  std::string kode;    // item
  std::string gudang;  // warehouse
  double keluar = 0;   // pieces out
  double masuk = 0;    // pieces in
  FieldList fields;        // further fields of its row: I_BOX, I_PAK, I_PCS, HARGA, KTR, SALES, ...
  FieldList newRowFields;  // written only when the line gets a newly appended row
};

struct MovementDocument {
  std::string form;     // five-character document kind
  std::string invoice;  // number; empty for a new document (see MovementSaveHooks::assignNumber)
  FieldList header;           // header fields besides FORM and INVOICE, written on every save
  FieldList newHeaderFields;  // written only when the header is created (AUDIT, ...)
  FieldList rowFields;        // written to every row: TANGGAL, KDCB, OP, CODE_ID, OPERATOR, ...
  // The grid's rows in order. The grid's last row is its entry row: it pairs
  // with no stored row and is saved only when it has an item and pieces.
  std::vector<MovementLine> lines;
  bool lastLineIsEntryRow = true;  // false: every line pairs with a stored row
  bool checkAvailability = false;  // outgoing documents
  bool writeHeader = true;
  bool writeUrutan = true;  // URUTAN = the line's position, "  1"
  bool honourExemptions = true;  // false: LOLOS does not let an item below zero
  // The row field that holds a line's pieces out: KELUAR, or C_QTY for the
  // damaged-goods notes, whose KELUAR is the quantity production confirms.
  std::string outField = "KELUAR";
};

struct SavePlan;  // save_plan.h

struct MovementSaveHooks {
  // Shows a refusal: "Sisa stock barang " + item + " minus...." (in
  // "gr+/r"), or what documentRefusal (document_rules.h) found.
  std::function<void(const std::string& message)> refuse;
  // Draws the number of the documents without one, under the save lock.
  std::function<std::string()> assignNumber;
  // Further writes that belong to the same save: planned under the save
  // lock after the document's own steps, on the tables of further roles
  // given in `others`. A text returned refuses the whole save (it goes to
  // `refuse`; nothing is written).
  std::function<std::string(SavePlan& plan)> alsoPlan = {};
  std::vector<std::pair<char, dbf::Area*>> others = {};
  // The number every document is saved under, settled under the save lock
  // once a save some writer left half-made is finished and before this one
  // is planned (entry/document_number.h); it replaces assignNumber.
  // Nothing refuses the save: nothing is written.
  std::function<std::optional<std::string>()> numberUnderLock = {};
  // Called once the plan is written down and synced: from then on the save
  // is made, here or by whoever takes the save lock next.
  std::function<void()> planWritten = {};
};

// The refusal text for an item whose stock would go below zero.
std::string shortageMessage(std::string_view kode);

// Saves the document; returns its number, or nothing when the document rules
// (document_rules.h), the availability check, the adjustment date read under
// the save lock, numberUnderLock or `alsoPlan` refused it, or a new document
// got no number (then nothing is written).
// The availability check adds up every line of the same warehouse and item:
// balance - pieces now taken out + pieces the stored rows took out must not
// go below zero unless LOLOS(item).
std::optional<std::string> saveMovement(MovementDocument doc, const MovementSaveHooks& hooks = {});

// Saves documents of different forms that make one (both sides of an
// internal transfer) as one save: every document passes the rules and then
// its check before anything is written, one number is drawn for those without,
// and all are written together or not at all. Returns that number (or the
// first document's).
std::optional<std::string> saveMovements(std::vector<MovementDocument> docs, const MovementSaveHooks& hooks = {});

}  // namespace bjadi::store
