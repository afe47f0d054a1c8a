// The grid of a document entry screen: the key loop over the line list with
// its movement tones, cell editing with the module's cell check, adding and
// deleting lines, abandoning and saving. The module supplies its columns
// and rules as hooks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "entry/line_values.h"
#include "ui/grid.h"

namespace bjadi::entry {

struct EntryGrid {
  std::vector<std::string> headings, pictures;
  ui::GridRect rect;
  std::string colours = "w+/bg,Gr+/r,br/bg,br/bg,br/bg,br/bg,Gr+/g,W+/r";
  int hintRow = 23;
  ui::GridHint hint;
  int freeze = 2;
  int codeCol = 2;  // the cursor starts here; column 1 is edited only when it is this

  // A blank line for position n: the number, blank code and texts, zeros.
  std::function<Line(int position)> blankLine;
  // Columns that may be typed into (the code and the quantities); the
  // others are shown only: Enter passes over them, typing does nothing.
  std::function<bool(int col)> editable;
  // The cell check: gets the value being edited and the column; may update
  // other elements of the current line (lines[IDX-1]); false keeps the
  // cursor in the cell.
  std::function<bool(base::Value& value, int col)> CHKISI;
  // Shows the remaining stock of the current line (called on every turn).
  std::function<void()> SISASTOCK;
  // Enter on the last column completes the line only when this holds
  // (default: a code and a quantity in the column given by qtyCol).
  std::function<bool(const Line& line)> complete;
  int qtyCol = 0;
  // The save: true when the document was written.
  std::function<bool()> SAVING;
  // Further keys of the module (F9 ...); true when the key was handled.
  std::function<bool(int key)> extraKey;

  // Numeric columns that may hold a value below zero; by default none may
  // (a typed "-5" is refused in the cell with NEGATIVE_QUANTITY).
  std::function<bool(int col)> allowNegative;

  bool readOnly = false;         // Enter and Del do nothing
  // The lines come from elsewhere (a note read from production): Del
  // removes none and none is added past the last.
  bool fixedLines = false;
  // A line the operator may only look at (Enter and typing do nothing on it).
  std::function<bool(const Line& line)> lineLocked;
  bool clock = false;            // time of day at the top right of row 0
  bool saveOnEmptyCode = false;  // leaving the code cell empty saves
  // With saveOnEmptyCode: asked first (Y or Enter saves) while the list has
  // more than one line; a single line just moves on.
  std::string emptyCodeQuestion;
  bool escAsks = true;           // false: Esc abandons at once
  bool escAlwaysAsks = false;    // also a single line asks first
  int wrapCol = 0;               // Enter from this column on goes down to codeCol
  int lineLimit = 0;             // 0: no limit
};

enum class GridEnd { Saved, Abandoned };

// True when some line is complete (a document worth saving).
bool hasCompleteLine(const Lines& lines, const EntryGrid& spec);

// Runs the grid over `lines` (which must hold at least the entry line)
// until the document is saved or abandoned. F10 on a document without a
// complete line is refused with EMPTY_DOCUMENT before SAVING is asked; a
// file error inside SAVING is shown (naming the file) and the grid stays
// with its lines, so the operator may press F10 again or leave with Esc.
GridEnd runGrid(Lines& lines, const EntryGrid& spec);

// Appends a blank entry line numbered one past the current line.
void AD_REC(Lines& lines, const EntryGrid& spec);
// Removes the current line when the list holds more than one line and its
// code is not empty, and renumbers the lines after it. True when removed.
bool DEL_REC(Lines& lines, const EntryGrid& spec);

}  // namespace bjadi::entry
