// The realisation of a production note (result notes "LHP"/"LHPN", goods
// notes "NPB"/"NPBN") without its screen: the note's lines read from the
// production database, matched with what the warehouse booked before, the
// checks of a line, and the document the journalled save writes.
//
// A realisation books the note's lines into the stock of branch P under
// the form "PROD+" (result notes) or "NPBR+" (goods notes) and the note's
// number, one ledger row per line with a quantity, its URUTAN the note's
// line position. Saving again replays the note: each earlier row's pieces
// are taken back and the line's new quantity booked, so a note is booked
// once however often it is saved.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "platform/sql/sql.h"
#include "entry/document_number.h"
#include "store/stock/movement_save.h"

namespace bjadi::production {

struct NoteKind {
  std::string kind;  // "LHP", "LHPN", "NPB" or "NPBN"

  bool goodsNote() const { return kind.rfind("NPB", 0) == 0; }
  bool job() const { return kind == "LHP" || kind == "NPB"; }
  std::string form() const { return goodsNote() ? "NPBR+" : "PROD+"; }
};

struct NoteLine {
  // The production side.
  int position = 0;          // urutan
  std::string jobOrder;      // no_jos
  std::string job;           // no_jop
  std::string produced;      // kode, 10 characters
  double boxes = 0, packs = 0, pieces = 0, total = 0;
  Date noteDate;
  // The warehouse side.
  std::string received;             // 10 characters
  std::string warehouse = "    ";   // 4
  std::string remark;               // 20
  double quantity = 0, price = 0;
  double earlier = 0;  // what an earlier realisation booked
  bool realised = false;
  Date realisedOn;

  std::string status() const;  // "Belum Realisasi" / "Sudah Realisasi Tg. dd-mm-yyyy"
};

// The note headers whose number begins with `prefix`, by number.
sql::Result noteHeaders(sql::Connection& db, const NoteKind& kind, const std::string& prefix);
// The note's lines, detail joined with header; throws sql::Error.
std::vector<NoteLine> readNoteLines(sql::Connection& db, const NoteKind& kind, const std::string& number);

// From the open tables of branch P ("Kartu", MASTBRJ, BAC_NPP): the remark
// and price of each line's job order, the proposal (the produced code and
// quantity), then what an earlier realisation booked for the line's
// position. Returns the date of the note's first ledger row when it has one.
std::optional<Date> matchWarehouse(const NoteKind& kind, const std::string& number, std::vector<NoteLine>& lines);
// What the rows of `form` + number in the open "Kartu" booked for each
// line's position (received code, warehouse, quantity; with `withRemark`
// also remark and price); the date of the first row when there is one.
std::optional<Date> matchBooked(const std::string& form, const std::string& number, std::vector<NoteLine>& lines,
                                bool withRemark = false);

// Why a line cannot be saved, or "": an unknown received code, a
// warehouse that is blank or not the installation's, a quantity below 0.
std::string lineRefusal(const NoteLine& line);

// How a realisation is filed: its form code, the header's KTR1 and the
// rows' OP.
struct RealisationShape {
  std::string form, ktr1, rowOp = "P+";
};
RealisationShape shapeOf(const NoteKind& kind);

// The document the save writes for the note (only lines with a quantity
// get a row; a row of a line now 0 is removed by the replay).
store::MovementDocument realisationDocument(const RealisationShape& shape, const std::string& number,
                                            const Date& date, const std::vector<NoteLine>& lines,
                                            const std::string& kdcb, const std::string& operatorNik);
store::MovementDocument realisationDocument(const NoteKind& kind, const std::string& number, const Date& date,
                                            const std::vector<NoteLine>& lines, const std::string& kdcb,
                                            const std::string& operatorNik);

// Opens the note for realising: matchWarehouse, and the note's booking as it
// stands now kept in `docNumber`, so that a save after another workstation
// saved the note is refused instead of booking it twice. Returns the
// realisation date: the note's first ledger row's, else BACATANGGALSETUP.
Date openRealisation(const NoteKind& kind, const std::string& number, std::vector<NoteLine>& lines,
                     entry::DocumentNumber& docNumber);

// The journalled save of the realisation (branch P's prefix from SETUP);
// its number, or nothing when refused (docNumber.after shows why).
std::optional<std::string> saveRealisation(const NoteKind& kind, const std::string& number, const Date& date,
                                           const std::vector<NoteLine>& lines, const std::string& operatorNik,
                                           entry::DocumentNumber& docNumber, store::MovementSaveHooks hooks);

// The default realisation date: BUDGET of the LOGSETUP record "FILES" as a
// date, else today. The caller's current table stays current.
Date BACATANGGALSETUP();

}  // namespace bjadi::production
