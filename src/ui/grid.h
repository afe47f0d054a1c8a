// Grids over an in-memory list of rows: the caller keeps the rows and runs
// its own key loop, calling the grid's movement and refresh operations.
// The grid never changes the rows; the row under the cursor is IDX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/column_layout.h"
#include "base/value.h"

namespace bjadi::ui {

using GridRow = std::vector<base::Value>;
using GridRows = std::vector<GridRow>;

// The current row of the grid on screen, 1-based (only one grid is shown at
// a time).
extern int IDX;

struct GridRect {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// The key-hint line under a grid: key names and captions written one after
// another (key, caption, key, caption ...) centred on its row.
struct GridHint {
  std::vector<std::string> keys;
  std::vector<std::string> captions;
  std::string keyColour = "gr+/bg";
  std::string captionColour = "g+/bg";
};

class Grid {
 public:
  static constexpr int MAX_COLUMNS = 20;

  Grid(GridRows& rows, std::vector<std::string> headings, std::vector<std::string> pictures, GridRect rect,
       std::string colourSpec, int freeze);

  // Row movement (limited to the list; the window scrolls with it).
  void down() { moveBy(1); }
  void up() { moveBy(-1); }
  void pageDown() { moveBy(dataHeight()); }
  void pageUp() { moveBy(-dataHeight()); }
  void goTop();
  void goBottom();
  // True when the last movement wanted to go past the first / last row.
  bool hitTop() const { return hitTop_; }
  bool hitBottom() const { return hitBottom_; }

  // Column movement (1-based columns); the columns after the frozen ones
  // scroll sideways to keep the current one in view.
  void left();
  void right();
  void panLeft();
  void panRight();
  void panHome();
  void panEnd();
  int colPos() const { return colPos_; }
  void setColPos(int col);
  int colCount() const { return int(headings_.size()); }

  // Screen row of the current row; screen column and width of a column
  // (column -1 when it is scrolled out of view).
  int rowPos() const;
  int screenRow() const { return dataTop() + rowPos() - 1; }
  int screenCol(int col) const;
  int colWidth(int col) const;

  // Marks rows for redrawing; stabilize() draws what is marked.
  void refreshAll();
  void refreshCurrent();
  // Draws what is pending row by row until the display is complete or a key
  // is waiting (each call draws at least one pending row, so it always makes
  // progress). Returns true when the display is complete; false when a key
  // stopped it: the next call resumes where it stopped.
  bool stabilize();
  // Draws everything pending, keys or not.
  void forceStable();
  bool stable() const;
  // Colours cells of the window: window rows r1..r2 (1-based within the data
  // area) and columns c1..c2 with pair a for cells and pair b for the
  // highlighted cell (1-based pair numbers of the colour spec).
  void colorRect(int r1, int c1, int r2, int c2, int pairA, int pairB);
  void hilite();
  void deHilite();

  const GridRows& rows() const { return *rows_; }
  int rowCount() const { return int(rows_->size()); }
  // Pair n (1-based) of the colour spec as an attribute.
  uint8_t pairAttr(int n) const;

 private:
  // Headings take one row, or two when one holds ";"; then the rule.
  int dataTop() const { return rect_.top + headingRows_ + 1; }
  int dataHeight() const { return rect_.bottom - dataTop() + 1; }
  void moveBy(int n);
  void clampWindow();
  void layoutColumns();
  void drawHeadings();
  void drawRow(int windowRow);
  // Draws the next pending row; false when none is left.
  bool drawNextRow();
  std::string fitted(std::string text, int col, int x) const;
  void panBy(int step);
  void finishStable();
  std::string cellText(int rowIndex, int col) const;
  uint8_t cellAttr(int windowRow, int col) const;

  GridRows* rows_;
  std::vector<std::string> headings_, pictures_;
  GridRect rect_;
  std::string colourSpec_;
  std::vector<uint8_t> pairs_;
  int freeze_ = 2;
  int headingRows_ = 1;
  int colPos_ = 1;
  int windowTop_ = 1;    // row index shown on the first data row
  bool hitTop_ = false, hitBottom_ = false;
  bool hilite_ = false;
  bool headingsDrawn_ = false;
  std::vector<int> widths_;
  ColumnLayout layout_;  // the columns shown and where
  std::vector<bool> dirty_;       // per window row
  // Colour pairs set by colorRect, per window row and column (0 = none).
  std::vector<std::vector<std::pair<int, int>>> rectPairs_;
};

// Builds a grid over `rows` (by reference: rows added or removed later are
// seen), draws the hint line on `hintRow` and returns the grid. At most 20
// columns are made; the first `freeze` stay in view when panning. Nothing
// else is drawn until the caller calls stabilize().
Grid BUATOBJECT(GridRows& rows, const std::vector<std::string>& headings, int ignored,
                const std::vector<std::string>& pictures, GridRect rect, std::string_view colourSpec, int hintRow,
                const GridHint& hint, int freeze = 2);
// The hint line alone.
void drawHint(int row, const GridHint& hint);

}  // namespace bjadi::ui
