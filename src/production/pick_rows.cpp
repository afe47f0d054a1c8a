#include "production/pick_rows.h"

#include "platform/console/console.h"
#include "platform/console/keys.h"
#include "ui/draw.h"

namespace bjadi::production {

std::string pickRow(ui::GridRows rows, const std::vector<std::string>& headings,
                    const std::vector<std::string>& pictures) {
  using ui::IDX;
  if (rows.empty()) return {};
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  const int keepIdx = IDX;
  ui::ISHADOW(11, 0, 22, 79, con.pick("W+/bg", "W/w"));
  ui::Grid grid = ui::BUATOBJECT(rows, headings, 0, pictures, {12, 1, 21, 78},
                                 "w+/bg,Gr+/r,br/bg,br/bg,br/bg,br/bg,Gr+/g,W+/r", 23, {}, 1);
  IDX = 1;
  grid.goTop();
  grid.refreshAll();
  std::string chosen;
  for (;;) {
    grid.stabilize();
    grid.hilite();
    const int k = con.waitKey(1);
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
      chosen = std::get<std::string>(rows[size_t(IDX - 1)][0]);
      break;
    } else if (k == key::ESC) {
      break;
    }
  }
  IDX = keepIdx;
  con.restore(saved);
  return chosen;
}

}  // namespace bjadi::production
