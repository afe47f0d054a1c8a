/*
 * Shows rows in a shadowed grid box and runs its own key loop until Enter or Esc. browseRows
 * returns the chosen row's zero-based index, and pickRow turns that index into the text of the
 * row's first column. The shared ui::IDX cursor is borrowed for the loop and put back afterwards,
 * and the screen under the box is saved and restored, so the caller's screen and cursor come back
 * unchanged.
 */
#include "production/pick_rows.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "ui/draw.h"

namespace bjadi::production {

int browseRows(ui::GridRows rows, const std::vector<std::string>& headings, const std::vector<std::string>& pictures,
               const ui::GridRect& rect) {
  using ui::IDX;
  if (rows.empty()) return -1;
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  // IDX is shared with other grids, so its value is kept here and restored after the loop; a
  // nested list therefore does not move the caller's cursor.
  const int keepIdx = IDX;
  ui::ISHADOW(rect.top - 1, rect.left - 1, rect.bottom + 1, rect.right + 1, con.pick("W+/bg", "W/w"));
  ui::Grid grid = ui::BUATOBJECT(rows, headings, 0, pictures, rect, "w+/bg,Gr+/r,br/bg,br/bg,br/bg,br/bg,Gr+/g,W+/r",
                                 23, {}, 1);
  IDX = 1;
  grid.goTop();
  grid.refreshAll();
  int chosen = -1;
  for (;;) {
    grid.stabilize();
    grid.hilite();
    const int k = con.waitKey(1);
    // When no key is reported, the loop redraws and waits again without moving the cursor.
    if (k == key::NONE) continue;
    grid.deHilite();
    grid.refreshCurrent();
    if (k == key::DOWN) grid.down();
    else if (k == key::UP) grid.up();
    else if (k == key::PGDN) grid.pageDown();
    else if (k == key::PGUP) grid.pageUp();
    else if (k == key::HOME) grid.goTop();
    else if (k == key::END) grid.goBottom();
    else if (k == key::ENTER) {
      // IDX counts rows from 1, so Enter on the first row yields 0.
      chosen = IDX - 1;
      break;
    } else if (k == key::ESC) {
      break;
    }
  }
  IDX = keepIdx;
  con.restore(saved);
  return chosen;
}

std::string pickRow(ui::GridRows rows, const std::vector<std::string>& headings,
                    const std::vector<std::string>& pictures) {
  const int chosen = browseRows(rows, headings, pictures, {12, 1, 21, 78});
  // The first column must hold a std::string, because std::get throws std::bad_variant_access on
  // any other type.
  return chosen < 0 ? std::string() : std::get<std::string>(rows[size_t(chosen)][0]);
}

}  // namespace bjadi::production
