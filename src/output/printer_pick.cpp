/*
 * Shows a scrolling pick list of printer names in a shadowed box and returns the index the
 * operator confirms. Each pass of the loop moves the first visible row so the highlighted entry
 * stays within the twelve rows. It then redraws every row and waits for one key. The saved screen
 * is restored on every way out.
 */
#include "output/printer_pick.h"

#include <algorithm>

#include "platform/console/console.h"
#include "ui/draw.h"

namespace bjadi::output {

int pickPrinter(const std::vector<std::string>& names, int preselected) {
  auto& con = console::screen();
  console::Region saved = con.saveScreen();
  ui::ISHADOW(7, 15, 20, 65, "W+/RB");
  constexpr int kTop = 8, kRows = 12, kLeft = 16, kWidth = 49;
  const int count = static_cast<int>(names.size());
  // The preselected index is held inside the list's bounds.
  int current = std::clamp(preselected, 0, std::max(0, count - 1));
  // A preselected entry beyond the first screenful starts on the bottom row. For example,
  // preselected 20 shows entries 9 to 20.
  int first = std::max(0, current - kRows + 1);
  int chosen = -1;
  for (;;) {
    if (current < first) first = current;
    if (current >= first + kRows) first = current - kRows + 1;
    for (int i = 0; i < kRows; ++i) {
      int n = first + i;
      std::string text = n < count ? names[static_cast<size_t>(n)] : "";
      // Rows past the list's end are padded blank to the full width, so they cover older text in
      // the box.
      text.resize(kWidth, ' ');
      con.write(kTop + i, kLeft, text, console::colorAttr(n == current ? "N/W" : "W+/RB"));
    }
    con.showCursor(false);
    int k = con.waitKey();
    if (k == key::ESC) break;
    // Enter on an empty list chooses nothing.
    if (k == key::ENTER && count > 0) {
      chosen = current;
      break;
    }
    if (k == key::UP) current = std::max(0, current - 1);
    else if (k == key::DOWN) current = std::min(count - 1, current + 1);
    else if (k == key::PGUP) current = std::max(0, current - kRows);
    else if (k == key::PGDN) current = std::min(count - 1, current + kRows);
    else if (k == key::HOME || k == key::CTRL_PGUP) current = 0;
    else if (k == key::END || k == key::CTRL_PGDN) current = count - 1;
  }
  con.restore(saved);
  return chosen;
}

}  // namespace bjadi::output
