// What the movement entry screens draw and check alike: the frame of header
// box and grid box, the grid's key hint, the remaining stock of the current
// line, the number field's outcome, the code cell and the typed counts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/value.h"
#include "entry/document_number.h"
#include "entry/entry_tables.h"
#include "entry/line_values.h"
#include "entry/stock_rules.h"
#include "ui/grid.h"

namespace bjadi::movements {

// What a movement entry screen holds while it runs: the tables' working
// set, the header values, the lines and the number the save starts from.
template <class Header>
struct EntryState {
  entry::WorkingSet ws;
  Header header;
  entry::Lines lines;
  entry::DocumentNumber number;

  // A new document: the header as given, no lines, `proposed` (may be
  // blank) as its number.
  void startNew(Header fresh, std::string proposed = "") {
    header = std::move(fresh);
    lines.clear();
    number.startNew(std::move(proposed));
  }
};

// Clears the screen and draws the header box from row 1 to `headerBottom`
// with `title` centred on `titleRow` and the form's text rows from
// `firstRow` down at column `col`, then the grid's box from the row below
// the header box to row 23.
void drawEntryFrame(int headerBottom, int titleRow, std::string_view title, int firstRow, int col,
                    const std::vector<std::string>& rows);

// "Esc) Batal, F10) Simpan Del) Hapus".
ui::GridHint editHint();

// What remains in the warehouse of the item of the grid's current line (IDX)
// after the document, from the lines' figures (lineStock); nothing when no
// line is current.
std::optional<double> remainingOfCurrent(std::string_view warehouse, const std::vector<entry::LineStock>& lines);
// That remaining stock shown at row, col ("9,999,999"); nothing shown when
// no line is current.
void showRemaining(int row, int col, std::string_view warehouse, const std::vector<entry::LineStock>& lines);

// After the number field: a document on file (`found`) is opened for
// correction against what is on file now; any other number starts a new one.
void followNumber(entry::DocumentNumber& number, const std::string& typed, bool found,
                  const std::vector<std::string>& forms);

// The code cell as typed: "?" picks from the warehouse's balances (a window
// from row `top` to `bottom`); the code blank-padded to ten, also written
// back into the cell's value.
std::string codeTyped(base::Value& value, const std::string& warehouse, int top, int bottom);

// The movement saved through the number's routine (journalled, refusals
// shown): true when saved; `saved` is the number it was saved under.
bool saveNumbered(entry::DocumentNumber& number, store::MovementDocument doc, const entry::NumberRules& rules,
                  std::optional<std::string>* saved = nullptr);

// The columns of a line that holds a count in boxes, packs and pieces.
struct CountColumns {
  int kode, box, pak, pcs, qty;
};
// A box, pack or piece count typed into column `col`: kept, and a count
// other than 0 sets the quantity from all three (the item's pieces per box
// and per pack); a 0 leaves the quantity as it was.
void countTyped(entry::Line& line, int col, double count, const CountColumns& cols);

}  // namespace bjadi::movements
