/*
 * Shows a scrolling window onto a list of strings and moves a highlight over it by key until Enter
 * or Esc. Each keypress redraws every row of the window, padding or cutting each entry to the
 * window's width.
 */
#include "lookups/choice_list.h"

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/keys.h"

namespace bjadi::lookups::detail {

int chooseFromList(int top, int left, int bottom, int right, const std::vector<std::string>& entries) {
  if (entries.empty()) return -1;
  console::Console& con = console::screen();
  const int rows = bottom - top + 1, width = right - left + 1;
  const int last = static_cast<int>(entries.size()) - 1;
  int current = 0, first = 0;
  for (;;) {
    // Keeps the highlight visible: with 8 rows and current 10, first is held between 3 and 10, so
    // the window only scrolls when the highlight would leave it.
    first = std::clamp(first, std::max(0, current - rows + 1), current);
    for (int r = 0; r < rows; ++r) {
      const int i = first + r;
      // Rows past the last entry are drawn blank.
      std::string text = i <= last ? entries[static_cast<std::size_t>(i)] : std::string();
      text.resize(static_cast<std::size_t>(width), ' ');
      con.write(top + r, left, text, i == current ? con.enhanced() : con.standard());
    }
    con.setCursor(top + current - first, left);
    switch (con.waitKey()) {
      case key::UP: current = std::max(0, current - 1); break;
      case key::DOWN: current = std::min(last, current + 1); break;
      case key::PGUP: current = std::max(0, current - rows); break;
      case key::PGDN: current = std::min(last, current + rows); break;
      case key::HOME: case key::CTRL_PGUP: current = 0; break;
      case key::END: case key::CTRL_PGDN: current = last; break;
      case key::ENTER: return current;
      case key::ESC: return -1;
      default: break;
    }
  }
}

}  // namespace bjadi::lookups::detail
