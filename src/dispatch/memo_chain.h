// The memoranda that hand a delivery note from desk to desk: administration
// to warehouse (1), warehouse to driver (2), back to the administration (3),
// to receivables (4), to head-office finance (5). What a memo holds, which
// note may stand on it, and its save and approval; the screens and lists
// are built on this.
//
// A memo is saved and approved under the save lock of the data root, and
// the rules of its notes are read again there: two workstations putting
// one note on two memos of a kind, approving one memo, or numbering two
// memos at once do it once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::dispatch {

enum Kind : int { ADMIN = 1, DRIVER = 2, RETURN = 3, RECEIVABLES = 4, EXPEDITION = 5 };

struct MemoLine {
  std::string invoice;  // the delivery note; blank on the entry line
  Date sjDate;          // the note's date
  std::string relasi;   // the note's relation
  std::string form;
  double carton = 0;
  Date tgKirim;          // kind 2 planned, kinds 1 and 3 real delivery date
  std::string jam;       // kind 2 JAM_REAL, kinds 1 and 3 JAM_KIRIM
  std::string notes;
  bool terkirim = false;
  Date kirim;            // the note's KIRIM (kind 4 shows it)
  double value = 0;      // the note's receivable ("PIUT+" DEBET), kind 5
};

struct Memo {
  int kind = ADMIN;
  std::string kdcb;    // memo branch code
  std::string number;  // ten digits; blank for a new memo
  Date date;
  std::string notes, armada, sopir, jamPergi;
  std::vector<MemoLine> lines;
  bool found = false;
  bool approved = false;
  bool mayChangeApproved = false;  // the operator may re-save an approved return or receivables memo
  std::string snapshot;            // what was on file when it was loaded
};

// The notes a new expedition to finance takes: from the first of the
// month of `from` to `to`, in date order, every delivery note whose number
// begins with `filter`, on no expedition yet, that was delivered (its admin
// memo line says so) or is an administrative return (not delivered,
// "RETUR ADMINISTRASI").
std::vector<MemoLine> expeditionCandidates(const Memo& memo, const std::string& filter, const Date& from,
                                           const Date& to);

// The note's receivable: the value (DEBET) and due date of its "PIUT+"
// record in PIUTANG; zero and no date when it has none.
struct Receivable {
  double value = 0;
  Date due;
};
Receivable receivableOf(const std::string& note);

// The records whose key in the index on `keyExpression` is `key`, the
// live ones in order, then the deleted ones: a re-save reuses them in that
// order before it appends.
std::vector<uint32_t> recordsOfKey(dbf::Area& area, std::string_view keyExpression, const std::string& key);

// A relation's name and city, an employee's name (blank when not on file).
struct Relation {
  std::string name, city;
};
Relation relationOf(const std::string& code);
std::string employeeName(const std::string& nik);

// Opens the document tables of the branch (' ' the unsuffixed set), every
// memo table, RELASI, KARYAWAN and PIUTANG. False (all closed) when the
// operator gave up an open.
bool openMemoTables(char branch);

// A typed memo number as stored: digits right-aligned with leading zeros
// in ten places; anything else padded.
std::string memoNumberText(std::string_view typed);

// Loads memo.kind/kdcb/number; false (a new memo dated `today`) when it is
// not on file.
bool loadMemo(Memo& memo, const Date& today);

struct MemoRef {
  std::string kdcb, number;
  bool approved = false;
  Date date;
};
// The live memo of the kind holding the note, other than (exceptKdcb,
// exceptNumber); nothing when none.
std::optional<MemoRef> memoHolding(int kind, std::string_view note, std::string_view exceptKdcb = {},
                                   std::string_view exceptNumber = {});

struct Verdict {
  bool ok = true;
  std::string message;  // refused with no message: silently
};

// May the note of line `index` stand on the memo? Accepted, `line` takes
// the note's facts (date, relation, boxes, proposed dates).
Verdict checkNote(const Memo& memo, size_t index, MemoLine& line);
// A planned or real delivery date: not before the note, not past a week
// from today (silently), never a Sunday.
Verdict checkDeliveryDate(const Date& d, const Date& sjDate, const Date& today);

// The words the screens use for a kind.
std::string approvedMessage(int kind, const std::string& number);

struct SaveOutcome {
  std::optional<std::string> number;  // saved under it
  std::string message;                // why not, or what a new number was
};
// Saves the memo (a memo with no note deletes its header); on a new memo
// the number is drawn from the counter of its kind and branch code.
SaveOutcome saveMemo(const Memo& memo, const std::string& operatorNik, const Date& today);

// Approves the memo; a memo approved meanwhile, or not on file, is refused.
Verdict approveMemo(int kind, const std::string& kdcb, const std::string& number, const Date& today);

}  // namespace bjadi::dispatch
