/*
 * Works out which table columns fit across a window that scrolls sideways. layColumns places the
 * frozen columns and then the scrolled ones from firstScroll on, and retries with firstScroll
 * moved until the current column is shown. panColumns moves firstScroll by one step through
 * layColumns and pulls the current column back into view. fitColumn pads or cuts a cell's text to
 * its column and the window edge. The columns and xs vectors of a ColumnLayout run in parallel,
 * one entry per placed column.
 */
#include "ui/column_layout.h"

#include <algorithm>

namespace bjadi::ui {

// A linear search of the parallel vectors, matching the column number and returning its x.
int ColumnLayout::screenCol(int col) const {
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i] == col) return xs[i];
  return -1;
}

ColumnLayout layColumns(const std::vector<int>& widths, int freeze, int left, int right, int firstScroll,
                        int current) {
  const int count = int(widths.size());
  if (count == 0) return {};
  freeze = std::clamp(freeze, 0, count);
  current = std::clamp(current, 1, count);
  // The upper bound never falls below freeze+1, which keeps the clamp's range valid when every
  // column is frozen.
  firstScroll = std::clamp(firstScroll, freeze + 1, std::max(freeze + 1, count));
  for (;;) {
    ColumnLayout out;
    out.firstScroll = firstScroll;
    int x = left;
    // Places column c after those already placed; `always` places it even
    // when it is cut at the right edge.
    auto place = [&](int c, bool always) {
      int start = out.columns.empty() ? x : x + 1;
      if (!always && start + widths[size_t(c - 1)] - 1 > right) return false;
      out.columns.push_back(c);
      out.xs.push_back(start);
      x = start + widths[size_t(c - 1)];
      return true;
    };
    for (int c = 1; c <= freeze; ++c)
      if (!place(c, out.columns.empty())) break;
    // No cell left for any scrolled column: the frozen ones fill the window.
    bool room = (out.columns.empty() ? x : x + 1) <= right;
    if (room) {
      for (int c = firstScroll; c <= count; ++c)
        if (!place(c, c == firstScroll)) break;
    }
    if (current <= freeze || !room || out.screenCol(current) >= 0) return out;
    // Example: widths {10,10,10}, freeze 0, left 0, right 15, current 3. The passes start at
    // firstScroll 1, 2 and 3, and only the third shows column 3. The loop ends because the first
    // scrolled column is always placed.
    if (current < firstScroll) firstScroll = current;
    else ++firstScroll;
  }
}

ColumnLayout panColumns(const ColumnLayout& now, const std::vector<int>& widths, int freeze, int left, int right,
                        int step, int& current) {
  if (step < 0 && now.firstScroll <= freeze + 1) return now;
  if (step > 0 && now.lastShown(int(widths.size()))) return now;
  int first = now.firstScroll + step;
  // Passing `first` as the current column keeps layColumns from scrolling further on its own.
  ColumnLayout moved = layColumns(widths, freeze, left, right, first, first);
  // The clamp inside layColumns can leave firstScroll where it was; then nothing moved.
  if (moved.firstScroll == now.firstScroll) return now;
  if (current > freeze && moved.screenCol(current) < 0 && !moved.columns.empty())
    current = step < 0 ? moved.columns.back() : moved.firstScroll;
  return moved;
}

std::string fitColumn(std::string text, int width, int x, int right) {
  text.resize(size_t(std::max(0, width)), ' ');
  // Example: "abc", width 5, x 78, right 79 is padded to "abc  " and then cut to "ab".
  if (x + int(text.size()) - 1 > right) text.resize(size_t(std::max(0, right - x + 1)));
  return text;
}

}  // namespace bjadi::ui
