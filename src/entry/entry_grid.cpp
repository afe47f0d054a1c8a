/*
 * Runs the key loop of a document entry screen over a list of lines, edits single cells through
 * ui::GET, and adds, deletes and saves lines. The module's EntryGrid hooks decide which columns
 * take typing, how a cell is checked, when a line is complete and how the document is saved.
 * ui::IDX, the 1-based current line, is shared state: the grid moves it, and editCell, DEL_REC and
 * AD_REC read it to know which line they work on. runGrid sets it to 1 before anything else reads
 * it.
 */
#include "entry/entry_grid.h"

#include <exception>

#include "base/dates.h"
#include "platform/console/console.h"
#include "store/stock/document_rules.h"
#include "ui/file_error.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::entry {

namespace {

console::Console& con() { return console::screen(); }

// Column 1 can be edited only when the code column is 1, and a column below 1 never can. Without
// an editable hook every other column takes typing.
bool isEditable(const EntryGrid& spec, int col) {
  // Column 1 is the line's number, unless the screen starts its lines there.
  if (col < 1 || (col == 1 && spec.codeCol != 1)) return false;
  return spec.editable ? spec.editable(col) : true;
}

// The first column after `col` that may be typed into; 0 when none.
int nextEditable(const EntryGrid& spec, const ui::Grid& grid, int col) {
  // For example, from column 3 with column 4 shown only and column 5 editable, the result is 5.
  // The search ends at the grid's last column.
  for (int c = col + 1; c <= grid.colCount(); ++c)
    if (isEditable(spec, c)) return c;
  return 0;
}

bool lineComplete(const EntryGrid& spec, const Line& line) {
  if (spec.complete) return spec.complete(line);
  // With qtyCol left at 0, numAt gives 0, so no line is ever complete unless a complete hook is
  // set.
  return !blankAt(line, spec.codeCol) && numAt(line, spec.qtyCol) != 0;
}

// Edits cell `col` of the current line in place. Returns false when the
// edit was abandoned with Esc (the line is unchanged).
bool editCell(Lines& lines, const EntryGrid& spec, ui::Grid& grid, int col) {
  // Needs ui::IDX between 1 and lines.size().
  Line& line = lines[size_t(ui::IDX - 1)];
  // A refused value leaves nothing behind: the cell check may have written
  // other elements of the line before it refused.
  const Line before = line;
  // The type held by the cell chooses which edit buffer GET writes into. The line's element keeps
  // that type when the buffer is written back.
  base::Value value = line[size_t(col - 1)];
  std::string text;
  double number = 0;
  Date date;
  bool logical = false;
  ui::GetField f;
  f.row = grid.screenRow();
  f.col = grid.screenCol(col);
  f.picture = spec.pictures[size_t(col - 1)];
  f.colour = spec.colours;  // standard pair shown, enhanced pair while editing
  if (auto* s = std::get_if<std::string>(&value)) {
    text = *s;
    f.target = &text;
    f.width = int(text.size());
  } else if (auto* d = std::get_if<double>(&value)) {
    number = *d;
    f.target = &number;
  } else if (auto* dt = std::get_if<Date>(&value)) {
    date = *dt;
    f.target = &date;
  } else {
    logical = std::get<bool>(value);
    f.target = &logical;
  }
  // Rebuilds a Value of the cell's own type from the matching buffer.
  auto current = [&]() -> base::Value {
    if (std::holds_alternative<std::string>(value)) return text;
    if (std::holds_alternative<double>(value)) return number;
    if (std::holds_alternative<Date>(value)) return date;
    return logical;
  };
  // Copies a value the cell check may have changed back into the buffer of its type, so the field
  // shows what the check made of it.
  auto putBack = [&](const base::Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) text = *s;
    if (auto* d = std::get_if<double>(&v)) number = *d;
    if (auto* dt = std::get_if<Date>(&v)) date = *dt;
    if (auto* b = std::get_if<bool>(&v)) logical = *b;
  };
  // Restores the whole line and the field's buffer, then redraws. The false is what valid hands
  // back to GET.
  auto refuse = [&]() {
    lines[size_t(ui::IDX - 1)] = before;
    putBack(before[size_t(col - 1)]);
    grid.refreshCurrent();
    return false;
  };
  f.valid = [&]() {
    // Only numeric cells are checked, and before CHKISI. Without an allowNegative hook, every
    // negative number is refused.
    if (number < 0 && std::holds_alternative<double>(value) && !(spec.allowNegative && spec.allowNegative(col))) {
      ui::PESAN(store::NEGATIVE_QUANTITY, "gr+/r");
      return refuse();
    }
    if (!spec.CHKISI) return true;
    base::Value v = current();
    const size_t count = lines.size();
    // The check gets a copy of the value and may change it. The line count is taken first so that
    // lines the check appended can be detected.
    bool ok = spec.CHKISI(v, col);
    if (!ok) return refuse();
    putBack(v);
    // A cell that called up a whole document (lines added below) redraws them all.
    if (lines.size() != count) {
      grid.refreshAll();
      grid.forceStable();
    } else
      grid.refreshCurrent();
    return true;
  };
  con().showCursor(true);
  int last = ui::GET(f);
  con().showCursor(false);
  // Esc also undoes anything the cell check wrote into other elements of the line during this
  // edit.
  if (last == key::ESC) {
    lines[size_t(ui::IDX - 1)] = before;
    return false;
  }
  // Only this cell is written back. Elements the check set elsewhere in the line stay as the check
  // left them.
  lines[size_t(ui::IDX - 1)][size_t(col - 1)] = current();
  return true;
}

void showClock() { con().say(0, 72, base::timeOfDay(), "W+/B"); }

// The module's save, refused for an empty document; a file error keeps the
// grid and its lines.
bool trySave(const Lines& lines, const EntryGrid& spec) {
  // Without a SAVING hook, F10 never saves and only redraws the grid.
  if (!spec.SAVING) return false;
  if (!hasCompleteLine(lines, spec)) {
    ui::PESAN(store::EMPTY_DOCUMENT, "gr+/r");
    return false;
  }
  try {
    return spec.SAVING();
  } catch (const std::exception& e) {
    // The message offers F10 again or Esc, and the lines are kept as they were.
    ui::showFileError(e, " F10=ulangi Esc=batal");
    return false;
  }
}

}  // namespace

bool hasCompleteLine(const Lines& lines, const EntryGrid& spec) {
  for (const Line& l : lines)
    if (lineComplete(spec, l)) return true;
  return false;
}

void AD_REC(Lines& lines, const EntryGrid& spec) {
  // runGrid appends only when the current line is the last one, so IDX + 1 is also the new line's
  // position.
  lines.push_back(spec.blankLine(ui::IDX + 1));
}

bool DEL_REC(Lines& lines, const EntryGrid& spec) {
  // Refused for a one-line list, an IDX outside the list, or a line whose code is blank.
  if (lines.size() <= 1 || ui::IDX < 1 || size_t(ui::IDX) > lines.size()) return false;
  if (blankAt(lines[size_t(ui::IDX - 1)], spec.codeCol)) return false;
  lines.erase(lines.begin() + (ui::IDX - 1));
  for (size_t i = size_t(ui::IDX - 1); i < lines.size(); ++i) setAt(lines[i], 1, double(i + 1));
  // Deleting the last line leaves IDX on the new last line. In all other cases it stays where it
  // was.
  if (size_t(ui::IDX) > lines.size()) ui::IDX = int(lines.size());
  return true;
}

GridEnd runGrid(Lines& lines, const EntryGrid& spec) {
  // An empty list gets one blank line, so the grid always has a row to stand on.
  if (lines.empty()) lines.push_back(spec.blankLine(1));
  ui::Grid grid = ui::BUATOBJECT(lines, spec.headings, 0, spec.pictures, spec.rect, spec.colours, spec.hintRow,
                         spec.hint, spec.freeze);
  ui::IDX = 1;
  grid.goTop();
  grid.setColPos(spec.codeCol);
  grid.refreshAll();
  con().showCursor(false);
  auto moveAway = [&]() {
    // The row loses its highlight before the cursor leaves it.
    grid.deHilite();
    // Colour pairs 1 and 2 give the row its ordinary look again.
    grid.colorRect(grid.rowPos(), 1, grid.rowPos(), grid.colCount(), 1, 2);
    grid.refreshCurrent();
  };
  for (;;) {
    grid.stabilize();
    // The current row in pair 7, its current cell in pair 8.
    grid.hilite();
    grid.colorRect(grid.rowPos(), 1, grid.rowPos(), grid.colCount(), 7, 8);
    if (spec.SISASTOCK) spec.SISASTOCK();
    if (spec.clock) showClock();
    // A wait that ends with NONE runs the turn again, so the highlight, the stock display and the
    // clock are redrawn while no key comes.
    const int k = con().waitKey(1);
    if (k == key::NONE) continue;
    // The column is read before the key is handled, and the Enter and typing steps below all work
    // from this cell.
    const int col = grid.colPos();
    switch (k) {
      case key::DOWN:
        moveAway();
        grid.down();
        if (grid.hitBottom()) con().tone(300, 1);
        continue;
      case key::UP:
        moveAway();
        grid.up();
        if (grid.hitTop()) con().tone(400, 1);
        continue;
      case key::RIGHT:
        grid.right();
        continue;
      case key::LEFT:
        // The cursor never goes left of the code column; trying to makes a tone instead.
        if (col <= spec.codeCol) {
          con().tone(200, 1);
        } else {
          grid.left();
        }
        continue;
      case key::PGDN:
        moveAway();
        grid.pageDown();
        continue;
      case key::PGUP:
        moveAway();
        grid.pageUp();
        continue;
      case key::CTRL_PGUP:
      case key::HOME:
        moveAway();
        grid.goTop();
        continue;
      case key::CTRL_PGDN:
      case key::END:
        moveAway();
        grid.goBottom();
        continue;
      case key::CTRL_LEFT:
        grid.panLeft();
        // Panning can leave the cursor before the code column, so it is put back there.
        if (grid.colPos() < spec.codeCol) grid.setColPos(spec.codeCol);
        continue;
      case key::CTRL_RIGHT:
        grid.panRight();
        continue;
      case key::DEL:
        if (!spec.readOnly && !spec.fixedLines && DEL_REC(lines, spec)) {
          grid.refreshAll();
          grid.setColPos(spec.codeCol);
        }
        continue;
      case key::ESC: {
        // Esc leaves at once when escAsks is false, or when the list holds one line and
        // escAlwaysAsks is false. Otherwise only a Y answer to the question leaves.
        if (!spec.escAsks || (lines.size() <= 1 && !spec.escAlwaysAsks)) return GridEnd::Abandoned;
        if (ui::upperKey(ui::PESAN(ui::ERR("SALAH9"))) == 'Y') return GridEnd::Abandoned;
        continue;
      }
      case key::F10:
        if (trySave(lines, spec)) return GridEnd::Saved;
        // The grid is redrawn because a refused or failed save has shown a message over it.
        grid.refreshAll();
        continue;
      default:
        break;
    }
    // The module's keys are tried only after the built-in keys, so they cannot take over those
    // keys.
    if (spec.extraKey && spec.extraKey(k)) {
      grid.refreshAll();
      continue;
    }
    const bool printable = k >= 32 && k <= 127;
    if (k != key::ENTER && !printable) continue;
    // Enter and typing do nothing in a read-only grid or on a locked line, but moving still works.
    if (spec.readOnly || (spec.lineLocked && spec.lineLocked(lines[size_t(ui::IDX - 1)]))) continue;
    if (printable && !isEditable(spec, col)) {
      // Typing on a column that is only shown types into the next one
      // that may be typed into.
      if (const int next = nextEditable(spec, grid, col)) {
        grid.setColPos(next);
        // The key is read again on the next turn. There it meets an editable column and is handed
        // to GET as the first character typed.
        con().pushKey(k);
      }
      continue;
    }
    if (isEditable(spec, col)) {
      if (printable) con().pushKey(k);
      if (!editCell(lines, spec, grid, col)) {
        grid.refreshCurrent();
        continue;
      }
      grid.refreshCurrent();
      // Only a code cell left blank after an edit saves. If a question is set and the list has one
      // line, the loop instead goes on to move the cursor.
      if (spec.saveOnEmptyCode && col == spec.codeCol && blankAt(lines[size_t(ui::IDX - 1)], col) &&
          (spec.emptyCodeQuestion.empty() || lines.size() > 1)) {
        const bool go = spec.emptyCodeQuestion.empty() || [&] {
          const int answer = ui::PESAN(spec.emptyCodeQuestion);
          return answer == key::ENTER || ui::upperKey(answer) == 'Y';
        }();
        // A declined or failed save keeps the grid where it was.
        if (go && trySave(lines, spec)) return GridEnd::Saved;
        grid.refreshAll();
        continue;
      }
    }
    // From wrapCol on, Enter moves to the next line's code column without checking the line. It
    // adds no line, and on the last line it stays put.
    if (spec.wrapCol > 0 && col >= spec.wrapCol) {
      moveAway();
      if (ui::IDX < int(lines.size())) grid.down();
      grid.setColPos(spec.codeCol);
      continue;
    }
    // The cursor moves on from the cell just left, past the columns that
    // are only shown.
    if (const int next = nextEditable(spec, grid, col)) {
      grid.setColPos(next);
      continue;
    }
    // When Enter leaves the last editable column of an incomplete line, the cursor goes back to
    // the code column of the same line.
    if (!lineComplete(spec, lines[size_t(ui::IDX - 1)])) {
      grid.setColPos(spec.codeCol);
      continue;
    }
    if (ui::IDX == int(lines.size())) {
      // For example, with lineLimit 3 and three lines, Enter on the last line returns to its code
      // column instead of adding a fourth.
      if (spec.fixedLines || (spec.lineLimit > 0 && int(lines.size()) >= spec.lineLimit)) {
        grid.setColPos(spec.codeCol);
        continue;
      }
      AD_REC(lines, spec);
      grid.refreshAll();
    }
    moveAway();
    grid.down();
    grid.setColPos(spec.codeCol);
  }
}

}  // namespace bjadi::entry
