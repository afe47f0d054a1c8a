/*
 * Draws an in-memory row list inside a screen rectangle, with heading rows, a rule, frozen columns
 * and colour overrides for single cells. Movement methods change the shared IDX, colPos_ and
 * windowTop_, and only mark window lines in dirty_ through refreshAll or refreshCurrent. Nothing
 * reaches the screen until stabilize draws the marked lines one at a time, stopping when a key
 * waits. layoutColumns recomputes widths and the visible columns, and is rerun whenever colPos_ or
 * the scroll start changes. colorRect overrides live in rectPairs_ until refreshAll drops them
 * all, or refreshCurrent drops the current line's.
 */
#include "ui/grid.h"

#include <algorithm>

#include "platform/console/console.h"
#include "ui/draw.h"

namespace bjadi::ui {

// Every construction resets this to 1, which also resets the row of any grid already built.
int IDX = 1;

namespace {
using console::screen;
constexpr char kColumnSeparator = ' ';

// Row `part` (0 or 1) of a heading; ";" splits a heading over two rows.
std::string headingPart(const std::string& heading, int part) {
  // Only the first ';' splits: "Kode;Ba;rang" gives "Kode" and "Ba;rang"; without one the second
  // part is blank.
  const size_t semi = heading.find(';');
  if (semi == std::string::npos) return part == 0 ? heading : std::string();
  return part == 0 ? heading.substr(0, semi) : heading.substr(semi + 1);
}
}  // namespace

Grid::Grid(GridRows& rows, std::vector<std::string> headings, std::vector<std::string> pictures, GridRect rect,
           std::string colourSpec, int freeze)
    : rows_(&rows), headings_(std::move(headings)), pictures_(std::move(pictures)), rect_(rect),
      colourSpec_(std::move(colourSpec)), freeze_(freeze) {
  // Pictures are padded with empty ones or cut to the heading count, so any column valid for
  // headings_ is valid for pictures_ and widths_.
  if (int(headings_.size()) > MAX_COLUMNS) headings_.resize(MAX_COLUMNS);
  pictures_.resize(headings_.size());
  for (const auto& h : headings_)
    if (h.find(';') != std::string::npos) headingRows_ = 2;
  // Pair n of the colour string; pairs not given fall back to the first two.
  std::string_view spec = colourSpec_;
  console::ColorSet defaults = console::DEFAULT_COLORS;
  // A blank pair takes the first default colour as pair 1, the second as pair 2, and pair 1's
  // value after that: "W/B,,GR+/R" gives parsed W/B, the second default, then parsed GR+/R.
  for (;;) {
    auto comma = spec.find(',');
    std::string_view pair = spec.substr(0, comma);
    pairs_.push_back(pair.find_first_not_of(' ') == std::string_view::npos
                         ? (pairs_.empty() ? defaults[0] : pairs_.size() == 1 ? defaults[1] : pairs_[0])
                         : console::parseColorPair(pair));
    if (comma == std::string_view::npos) break;
    spec.remove_prefix(comma + 1);
  }
  // An empty or one-pair spec still yields two pairs, so pair 1 (normal cells) and pair 2
  // (highlighted cell) always exist.
  if (pairs_.size() < 2) pairs_.push_back(console::DEFAULT_COLORS[1]);
  IDX = 1;
  freeze_ = std::clamp(freeze_, 0, colCount());
  layoutColumns();
  refreshAll();
}

uint8_t Grid::pairAttr(int n) const {
  // Out-of-range numbers, 0 included, fall back to pair 1.
  if (n < 1 || n > int(pairs_.size())) return pairs_[0];
  return pairs_[size_t(n - 1)];
}

std::string Grid::cellText(int rowIndex, int col) const {
  // Rows past the list's end, and columns a short row lacks, give empty text; blank window lines
  // below the data are drawn this way.
  if (rowIndex < 1 || rowIndex > rowCount()) return {};
  const GridRow& row = (*rows_)[size_t(rowIndex - 1)];
  if (col < 1 || size_t(col) > row.size()) return {};
  return base::TRANSFORM(row[size_t(col - 1)], pictures_[size_t(col - 1)]);
}

int Grid::colWidth(int col) const { return col >= 1 && col <= colCount() ? widths_[size_t(col - 1)] : 0; }

void Grid::layoutColumns() {
  widths_.assign(headings_.size(), 1);
  for (int c = 1; c <= colCount(); ++c) {
    // The width of a value as the picture shows it (the first row decides,
    // as in a browser; an empty list shows the picture itself).
    std::string sample = rowCount() > 0 ? cellText(1, c) : pictures_[size_t(c - 1)];
    const std::string& h = headings_[size_t(c - 1)];
    // Heading "Kode;Barang" with a first value shown as "A12" gives max(4, 6, 3, 1) = 6.
    widths_[size_t(c - 1)] =
        std::max({int(headingPart(h, 0).size()), int(headingPart(h, 1).size()), int(sample.size()), 1});
  }
  // The previous scroll start is passed back in so the sideways scroll stays put where it can;
  // only headings are marked here, and callers choose which rows to redraw.
  layout_ = layColumns(widths_, freeze_, rect_.left, rect_.right, layout_.firstScroll, colPos_);
  headingsDrawn_ = false;
}

int Grid::screenCol(int col) const { return layout_.screenCol(col); }

int Grid::rowPos() const { return IDX - windowTop_ + 1; }

void Grid::clampWindow() {
  int h = dataHeight();
  if (IDX < windowTop_) windowTop_ = IDX;
  if (IDX > windowTop_ + h - 1) windowTop_ = IDX - h + 1;
  // Keep the window full where the list allows it.
  windowTop_ = std::min(windowTop_, std::max(1, rowCount() - h + 1));
  windowTop_ = std::max(windowTop_, 1);
}

void Grid::moveBy(int n) {
  hitTop_ = hitBottom_ = false;
  // An empty list counts as one row, so IDX stays 1 and every move is clamped to 0.
  int rows = std::max(1, rowCount());
  // Reaching the last row exactly is not a hit: with 10 rows at IDX 8, n 5 sets hitBottom and
  // becomes 2, while n 2 leaves it false.
  if (n > 0 && n >= rows - IDX) {
    hitBottom_ = IDX + n > rows;
    n = rows - IDX;
  }
  if (n < 0 && -n >= IDX - 1) {
    hitTop_ = IDX + n < 1;
    n = -(IDX - 1);
  }
  int before = windowTop_;
  int oldPos = rowPos();
  IDX += n;
  // A move clamped to nothing keeps its hit flag for the caller but redraws nothing.
  if (n == 0) return;
  // A page move keeps the cursor on the same window line where it can.
  if (std::abs(n) >= dataHeight()) {
    windowTop_ = std::max(1, IDX - oldPos + 1);
  }
  clampWindow();
  // A scrolled window redraws every line; otherwise only the old and new cursor lines are marked
  // so the highlight moves.
  if (windowTop_ != before) refreshAll();
  else {
    if (oldPos >= 1 && oldPos <= int(dirty_.size())) dirty_[size_t(oldPos - 1)] = true;
    refreshCurrent();
  }
}

void Grid::goTop() { moveBy(1 - IDX); }
void Grid::goBottom() { moveBy(std::max(1, rowCount()) - IDX); }

void Grid::setColPos(int col) {
  col = std::clamp(col, 1, std::max(1, colCount()));
  if (col == colPos_) return;
  colPos_ = col;
  std::vector<int> before = layout_.columns;
  layoutColumns();
  // A new visible column set needs every row; otherwise the current row is enough, as
  // layoutColumns has already marked the headings.
  if (layout_.columns != before) refreshAll();
  else refreshCurrent();
}

void Grid::left() { setColPos(colPos_ - 1); }
void Grid::right() { setColPos(colPos_ + 1); }
void Grid::panHome() {
  colPos_ = 1;
  // Scrolling restarts at the first column after the frozen ones.
  layout_.firstScroll = freeze_ + 1;
  layoutColumns();
  refreshAll();
}
void Grid::panEnd() { setColPos(colCount()); }

void Grid::panBy(int step) {
  ColumnLayout moved = panColumns(layout_, widths_, freeze_, rect_.left, rect_.right, step, colPos_);
  // At an edge panColumns leaves the scroll start unchanged and nothing is redrawn.
  if (moved.firstScroll == layout_.firstScroll) return;
  layout_ = moved;
  layoutColumns();
  refreshAll();
}

void Grid::panLeft() { panBy(-1); }
void Grid::panRight() { panBy(1); }

void Grid::refreshAll() {
  // One flag and one override list per data line; a non-positive data height gives empty vectors.
  dirty_.assign(size_t(std::max(0, dataHeight())), true);
  rectPairs_.assign(dirty_.size(), {});
  headingsDrawn_ = false;
}

void Grid::refreshCurrent() {
  // Rebuilding first when the count no longer matches the data height keeps the index below in
  // range.
  if (dirty_.size() != size_t(std::max(0, dataHeight()))) refreshAll();
  int p = rowPos();
  if (p >= 1 && p <= int(dirty_.size())) {
    dirty_[size_t(p - 1)] = true;
    rectPairs_[size_t(p - 1)].clear();
  }
}

uint8_t Grid::cellAttr(int windowRow, int col) const {
  // An override whose first pair is 0 counts as none; otherwise a replaces pair 1 and b replaces
  // pair 2.
  bool current = hilite_ && windowRow == rowPos() && col == colPos_;
  const auto& over = rectPairs_[size_t(windowRow - 1)];
  if (size_t(col - 1) < over.size() && over[size_t(col - 1)].first > 0) {
    auto [a, b] = over[size_t(col - 1)];
    return pairAttr(current ? b : a);
  }
  return pairAttr(current ? 2 : 1);
}

std::string Grid::fitted(std::string text, int col, int x) const {
  return fitColumn(std::move(text), widths_[size_t(col - 1)], x, rect_.right);
}

void Grid::drawHeadings() {
  auto& s = screen();
  uint8_t a = pairAttr(1);
  for (int part = 0; part < headingRows_; ++part) {
    const int r = rect_.top + part;
    s.fill(r, rect_.left, r, rect_.right, ' ', a);
    for (size_t i = 0; i < layout_.columns.size(); ++i) {
      int c = layout_.columns[i];
      s.write(r, layout_.xs[i], fitted(headingPart(headings_[size_t(c - 1)], part), c, layout_.xs[i]), a);
    }
  }
  s.fill(rect_.top + headingRows_, rect_.left, rect_.top + headingRows_, rect_.right, 196, a);
  headingsDrawn_ = true;
}

void Grid::drawRow(int windowRow) {
  auto& s = screen();
  // Window line w shows list row windowTop_ + w - 1 on screen row dataTop() + w - 1.
  int r = dataTop() + windowRow - 1;
  int rowIndex = windowTop_ + windowRow - 1;
  s.fill(r, rect_.left, r, rect_.right, ' ', pairAttr(1));
  for (size_t i = 0; i < layout_.columns.size(); ++i) {
    int c = layout_.columns[i], x = layout_.xs[i];
    std::string text = fitted(cellText(rowIndex, c), c, x);
    s.write(r, x, text, cellAttr(windowRow, c));
    // A blank follows every shown column but the last, placed after the fitted text.
    if (i + 1 < layout_.columns.size()) s.put(r, x + int(text.size()), kColumnSeparator, pairAttr(1));
  }
}

bool Grid::drawNextRow() {
  auto next = std::find(dirty_.begin(), dirty_.end(), true);
  if (next == dirty_.end()) return false;
  *next = false;
  drawRow(int(next - dirty_.begin()) + 1);
  return true;
}

bool Grid::stable() const {
  return headingsDrawn_ && dirty_.size() == size_t(std::max(0, dataHeight())) &&
         std::find(dirty_.begin(), dirty_.end(), true) == dirty_.end();
}

void Grid::finishStable() {
  if (!hilite_) return;
  int x = screenCol(colPos_);
  // A column scrolled out of view gives a negative x, and the cursor is left where it is.
  if (x >= 0) screen().setCursor(screenRow(), x);
}

bool Grid::stabilize() {
  if (dirty_.size() != size_t(std::max(0, dataHeight()))) refreshAll();
  // Rows removed since the last call may have moved the window.
  int before = windowTop_;
  clampWindow();
  if (windowTop_ != before) refreshAll();
  if (!headingsDrawn_) drawHeadings();
  // One line is drawn before any key check, so each call makes progress; on a waiting key it
  // returns false without placing the cursor, and the next call takes the next marked line.
  if (drawNextRow()) {
    while (!stable()) {
      if (screen().keyWaiting()) return false;
      drawNextRow();
    }
  }
  finishStable();
  return true;
}

void Grid::forceStable() {
  // Ends because each call that returns false has drawn at least one line.
  while (!stabilize()) {
  }
}

void Grid::colorRect(int r1, int c1, int r2, int c2, int pairA, int pairB) {
  // Rows are clipped to the window and columns to the grid; widening a line's list fills {0, 0},
  // meaning no override.
  if (rectPairs_.size() != size_t(std::max(0, dataHeight()))) refreshAll();
  for (int w = std::max(1, r1); w <= std::min(r2, int(rectPairs_.size())); ++w) {
    auto& over = rectPairs_[size_t(w - 1)];
    if (over.size() < headings_.size()) over.resize(headings_.size(), {0, 0});
    for (int c = std::max(1, c1); c <= std::min(c2, colCount()); ++c) over[size_t(c - 1)] = {pairA, pairB};
    // Repaint those cells at once, text unchanged.
    int r = dataTop() + w - 1;
    for (int c = std::max(1, c1); c <= std::min(c2, colCount()); ++c) {
      // Columns out of view are not painted, and the paint is clipped at the rectangle's right
      // edge.
      int x = screenCol(c);
      if (x >= 0) screen().paint(r, x, r, std::min(x + widths_[size_t(c - 1)] - 1, rect_.right), cellAttr(w, c));
    }
  }
}

void Grid::hilite() {
  hilite_ = true;
  int x = screenCol(colPos_);
  if (x >= 0) {
    // Only this cell is repainted; no line is marked, so the highlight needs no stabilize.
    screen().paint(screenRow(), x, screenRow(), std::min(x + colWidth(colPos_) - 1, rect_.right), cellAttr(rowPos(), colPos_));
    screen().setCursor(screenRow(), x);
  }
}

void Grid::deHilite() {
  // Clearing the flag first makes cellAttr return the normal pair for the repaint.
  hilite_ = false;
  int x = screenCol(colPos_);
  if (x >= 0)
    screen().paint(screenRow(), x, screenRow(), std::min(x + colWidth(colPos_) - 1, rect_.right), cellAttr(rowPos(), colPos_));
}

void drawHint(int row, const GridHint& hint) {
  auto& s = screen();
  int total = 0;
  // The width to centre is the sum of every key and caption: keys {"F2","Esc"} with captions {"
  // Find "," Quit"} give 2 + 6 + 3 + 5 = 16; unequal lists run to the longer one.
  size_t n = std::max(hint.keys.size(), hint.captions.size());
  for (size_t i = 0; i < n; ++i) {
    if (i < hint.keys.size()) total += int(hint.keys[i].size());
    if (i < hint.captions.size()) total += int(hint.captions[i].size());
  }
  int x = centredColumn(total);
  uint8_t ka = console::colorAttr(hint.keyColour), ca = console::colorAttr(hint.captionColour);
  for (size_t i = 0; i < n; ++i) {
    if (i < hint.keys.size()) {
      s.write(row, x, hint.keys[i], ka);
      x += int(hint.keys[i].size());
    }
    if (i < hint.captions.size()) {
      s.write(row, x, hint.captions[i], ca);
      x += int(hint.captions[i].size());
    }
  }
}

// The unnamed int is unused; the grid keeps a pointer to rows, so the list must outlive it.
Grid BUATOBJECT(GridRows& rows, const std::vector<std::string>& headings, int, const std::vector<std::string>& pictures,
                GridRect rect, std::string_view colourSpec, int hintRow, const GridHint& hint, int freeze) {
  drawHint(hintRow, hint);
  IDX = 1;
  return Grid(rows, headings, pictures, rect, std::string(colourSpec), freeze);
}

}  // namespace bjadi::ui
