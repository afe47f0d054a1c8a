#include "movements/entry_screen.h"

#include "platform/console/console.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/grid.h"

namespace bjadi::movements {

void drawEntryFrame(int headerBottom, int titleRow, std::string_view title, int firstRow, int col,
                    const std::vector<std::string>& rows) {
  auto& con = console::screen();
  con.clearScreen();
  const std::string colour = std::string(con.pick("W+/bg", "W/w"));
  ui::ISHADOW(1, 0, headerBottom, 79, colour);
  ui::CENTER(titleRow, title, colour);
  for (size_t i = 0; i < rows.size(); ++i) con.say(firstRow + int(i), col, rows[i], colour);
  ui::ISHADOW(headerBottom + 1, 0, 23, 79, colour);
}

ui::GridHint editHint() {
  ui::GridHint hint;
  hint.keys = {"Esc", " F10", " Del"};
  hint.captions = {") Batal,", ") Simpan", ") Hapus"};
  return hint;
}

std::optional<double> remainingOfCurrent(std::string_view warehouse, const std::vector<entry::LineStock>& lines) {
  if (ui::IDX < 1 || size_t(ui::IDX) > lines.size()) return std::nullopt;
  const size_t i = size_t(ui::IDX - 1);
  return entry::remainingFor(entry::balanceOf(store::db().select("Stock"), warehouse, lines[i].code), lines, i);
}

}  // namespace bjadi::movements
