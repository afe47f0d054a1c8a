// The realisation of the production archive's request forms ("Retur
// PMBJ": kinds " 20" job and " 25" non-job) without its screen.
//
// A form's lines are its REALHIS rows; each finds its REAL record (the
// current archive, else the closed month's copy) for the item and the
// quantity in three units, converted to pieces with the item's STOBRJ
// factors. The realisation books the returned goods into branch P's stock
// as "PMBR+" rows (MASUK) under the form's number and writes the quantity
// received back into each REAL record, all in one journalled save. Saving
// again replays the form, so it is booked once however often it is saved;
// a form saved meanwhile elsewhere is refused and opened again.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "entry/document_number.h"
#include "production/receipt_rules.h"
#include "store/stock/movement_save.h"

namespace bjadi::production {

// Not "PRODR": the damaged-goods notes are filed under it, and a form whose
// number met one of theirs would replay that note's rows as its own.
inline constexpr const char* kArchiveReturnForm = "PMBR+";

struct ArchiveKind {
  std::string code;   // " 20" or " 25"
  std::string title;  // "(J O B)" or "(Non Job)"
  std::string shown() const { return code == " 20" ? "NPB  " : "NPBN "; }
};

// Where a line's REAL record is and how its pieces split into the units.
struct ArchiveSource {
  bool closedMonth = false;  // in the closed month's copy (alias "RealLama")
  uint32_t record = 0;
  double perUnit1 = 1, perUnit2 = 1;  // KONV1_2, KONV2_3
};

struct ArchiveForm {
  std::vector<NoteLine> lines;
  std::vector<ArchiveSource> sources;  // one per line
  std::filesystem::path closedDirectory;  // opened when a line needed it
  bool listed = false;  // the form has REALHIS rows
};

// Pieces of a quantity in three units: (units1 x KONV1_2 + units2) x KONV2_3
// + units3 (a factor of 0 counts as 1).
double piecesOf(double units1, double units2, double units3, double perUnit1, double perUnit2);
struct Units {
  double units1 = 0, units2 = 0, units3 = 0;
};
// The inverse of piecesOf: the pieces split back into the three units.
Units unitsOf(double pieces, double perUnit1, double perUnit2);

// Reads form `number` of `kind` from the open archive ("RealHis", "Real",
// "StoBrj", MASTBRJ; the closed month's copies of REAL and JOB opened when
// a line is not in the current ones) and matches what "Kartu" booked for
// it before. The proposal: the item of REAL, its quantity in pieces into
// a blank warehouse.
ArchiveForm readArchiveForm(const ArchiveKind& kind, const std::string& number);

// The archive tables the screen and the save need, from the data
// directory; false when one cannot be opened.
bool openArchiveTables();
// Closes the closed month's copies when they are open.
void closeClosedMonth();

// Keeps what is on file for the form in `docNumber` (see document_number.h).
void openArchiveReturn(const std::string& number, entry::DocumentNumber& docNumber);

// The journalled save; the form's number, or nothing when refused.
std::optional<std::string> saveArchiveReturn(const std::string& number, const Date& date, const ArchiveForm& form,
                                             const std::string& operatorNik, entry::DocumentNumber& docNumber,
                                             store::MovementSaveHooks hooks);

}  // namespace bjadi::production
