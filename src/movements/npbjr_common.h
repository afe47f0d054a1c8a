// What the damaged-goods screens share: the line shape, the note's header
// values, the table set of branch P, the number check GETDATA, the number
// counter "NPBJRWIP", the realisation and the printed form.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "movements/transfer_forms.h"
#include "store/stock/movement_save.h"
#include "platform/dbf/date.h"
#include "entry/entry_tables.h"
#include "entry/line_values.h"

namespace bjadi::movements::npbjr {

using entry::Line;
using entry::Lines;

// Elements of a line: 1..7 shown, the rest hidden.
enum Col { NO = 1, KODE = 2, NAMA = 3, BOX = 4, PAK = 5, PCS = 6, QTY = 7, OLDQTY = 8, HARGA = 9, KELUAR = 10 };

inline constexpr std::string_view FORM = "PRODR";
inline constexpr std::string_view COUNTER_KEY = "NPBJRWIP";
inline constexpr std::string_view REALISED = "SUDAH REALISASI";
inline constexpr int MAX_LINES = 15;

struct Header {
  std::string number = std::string(10, ' ');
  Date date;
  std::string warehouse = "    ";
  std::string note1 = std::string(20, ' '), note2 = std::string(20, ' ');
  bool found = false;
};

Line blankLine(int n);

// Signs the operator in (program letter "G", level 3) and opens MASTBRJ,
// SETUP and the tables of branch P; nothing when the screen must return.
std::optional<entry::WorkingSet> openNoteTables();

// The number check. "?" picks from the notes; an empty number is accepted
// (it ends the screen). A note found loads its header and lines (and an
// entry line while it has fewer than 15); unless `printOnly`, cancelled
// ("Nomor sudah dibatalkan") and realised ("Nomor NPBJR sudah
// direalisasi") notes are refused.
bool GETDATA(std::string& number, Header& header, Lines& lines, bool printOnly);

// The note as a movement document: the header, one row per line with the
// handed-over quantity in C_QTY (what leaves the warehouse); KELUAR, the
// confirmed quantity, is left as it stands. No exemption from the stock check.
store::MovementDocument noteDocument(const Header& header, const Lines& lines, const std::string& operatorNik,
                                     const std::string& kdcb);

// The number proposed for a new note: the counter + 1, ten digits.
std::string proposedNumber();
// Raises the counter to the number when it is lower (creating the row).
void raiseCounter(const std::string& number);

// True when the note's header says it is realised (read under its lock).
bool isRealised(const std::string& number);

// Sets KELUAR of each row to its line's quantity and marks the note
// realised, all while the header is locked, so two workstations realising
// the same note at once realise it once. False (nothing written) when the
// note was realised meanwhile or has no header.
bool realise(const std::string& number, const Lines& lines);

// The form as report pages: with `signatures` the signature rows close
// every page (the printed form), without them the realisation's preview.
std::vector<Page> notePages(const Header& header, const Lines& lines, int linesPerPage, bool signatures);

}  // namespace bjadi::movements::npbjr
