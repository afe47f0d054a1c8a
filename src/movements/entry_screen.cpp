/*
 * Gives the movement entry screens one way to draw their frame and key hint, show the stock left
 * for the grid's current line, follow the number field, read the code cell, save through the
 * document number and turn typed counts into pieces. The remaining stock reads the grid's current
 * line from ui::IDX and the balance from the Stock area, so the grid and that table must be in
 * use.
 */
#include "movements/entry_screen.h"

#include "entry/item_facts.h"
#include "entry/numbering.h"
#include "movements/transfer_screen.h"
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
  // IDX counts from 1; 0, a negative value, or one past the lines gives nothing.
  if (ui::IDX < 1 || size_t(ui::IDX) > lines.size()) return std::nullopt;
  const size_t i = size_t(ui::IDX - 1);
  // The balance on file for the warehouse and code is passed with the line's index, for
  // remainingFor to apply the lines' figures.
  return entry::remainingFor(entry::balanceOf(store::db().select("Stock"), warehouse, lines[i].code), lines, i);
}

void showRemaining(int row, int col, std::string_view warehouse, const std::vector<entry::LineStock>& lines) {
  if (const std::optional<double> rest = remainingOfCurrent(warehouse, lines))
    ui::CETAK(row, col, *rest, console::screen().pick("W+/bg", "W/w"), "9,999,999", true);
}

void followNumber(entry::DocumentNumber& number, const std::string& typed, bool found,
                  const std::vector<std::string>& forms) {
  // A found number is opened with a snapshot of what is on file now for the given forms.
  if (found)
    number.opened(typed, entry::movementSnapshot(forms, base::trim(typed)));
  else
    number.startNew(typed);
}

std::string codeTyped(base::Value& value, const std::string& warehouse, int top, int bottom) {
  // The cell's value must hold a string; std::get throws otherwise.
  const std::string code = entry::pad(pickFromBalances(std::get<std::string>(value), warehouse, top, bottom), 10);
  value = code;
  return code;
}

bool saveNumbered(entry::DocumentNumber& number, store::MovementDocument doc, const entry::NumberRules& rules,
                  std::optional<std::string>* saved) {
  // The refusal hooks come first, then the number adds its own; after() sees the saved number, or
  // nothing when the save failed.
  store::MovementSaveHooks hooks = refusalHooks();
  number.hook(hooks, rules);
  std::optional<std::string> done = store::saveMovement(std::move(doc), hooks);
  if (saved) *saved = done;
  return number.after(done);
}

void countTyped(entry::Line& line, int col, double count, const CountColumns& cols) {
  entry::setAt(line, col, count);
  // A 0 keeps only the count; the quantity stays as it was.
  if (count == 0) return;
  const entry::ItemFacts item = entry::itemFacts(entry::textAt(line, cols.kode));
  // The quantity is rebuilt from all three counts with the item's pieces per box (dos) and per
  // pack (pak).
  entry::setAt(line, cols.qty,
               entry::piecesOf(entry::numAt(line, cols.box), entry::numAt(line, cols.pak), entry::numAt(line, cols.pcs),
                               item.dos, item.pak));
}

}  // namespace bjadi::movements
