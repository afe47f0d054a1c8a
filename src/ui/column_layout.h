// Which columns of a table fit across a window that scrolls sideways: the
// frozen columns first, then the scrolled ones from a first column on, one
// blank between columns. Shared by the grids and the pick lists.
#pragma once

#include <string>
#include <vector>

namespace bjadi::ui {

struct ColumnLayout {
  std::vector<int> columns;  // 1-based column numbers, in screen order
  std::vector<int> xs;       // their screen columns
  int firstScroll = 1;       // the first scrolled (non-frozen) column shown

  // Screen column of a column, -1 when it is not shown.
  int screenCol(int col) const;
  bool lastShown(int count) const { return !columns.empty() && columns.back() >= count; }
};

// Lays out columns of the given widths (1-based column n has widths[n-1])
// between screen columns left and right. The first `freeze` columns always
// come first; the scrolled ones follow from `firstScroll` while they fit. The
// window scrolls (firstScroll moves) until column `current` is shown. The
// first column placed and the first scrolled one are placed even when they
// do not fit; drawing cuts them at `right`.
ColumnLayout layColumns(const std::vector<int>& widths, int freeze, int left, int right, int firstScroll, int current);

// Scrolls the columns after the frozen ones by `step` (-1 left, +1 right),
// when there is anything to scroll to. The current column follows when the
// window leaves it: to the nearest column still in view.
ColumnLayout panColumns(const ColumnLayout& now, const std::vector<int>& widths, int freeze, int left, int right,
                        int step, int& current);

// A cell's text padded or cut to the column width, and cut at `right` when
// the column starts at screen column x.
std::string fitColumn(std::string text, int width, int x, int right);

}  // namespace bjadi::ui
