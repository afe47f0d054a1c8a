// Where a delivery note stands, read from the memoranda and the ledger: the
// lookups the tracking lists and the evaluation share. Each works on the
// tables openMemoTables opened and keeps the caller's current area.
#pragma once

#include <optional>
#include <string>

#include "platform/dbf/date.h"

namespace bjadi::dispatch {

// The note's line on a memo of the kind (1 admin .. 4 receivables) with its
// header's facts; the last one found wins.
struct StageLine {
  std::string kdcb, number;
  Date date;  // the header's
  bool terkirim = false;
  Date tgKirim;
  double carton = 0;
  std::string notes;
  std::string sopir, armada;  // the header's
};
std::optional<StageLine> stageLine(int kind, const std::string& note);

// The driver memo holding the note (CARIMEMODRIVER).
inline std::optional<StageLine> driverOf(const std::string& note) { return stageLine(2, note); }

// The note's header in the document table; nothing when it is not there.
struct NoteDocument {
  std::string form, relasi, sales;
  Date date;
  double discount = 0, discount2 = 0;  // the header's, in percent
};
std::optional<NoteDocument> noteDocument(const std::string& note);

// Boxes of a note (COLLY): the sum of I_BOX over its ledger rows.
double noteBoxes(const std::string& form, const std::string& note);

// The note's receivable is still open (PIUTANGTIDAKNOL): a PIUTANG record of
// it with a DEBET other than 0.
bool receivableOpen(const std::string& note);

}  // namespace bjadi::dispatch
