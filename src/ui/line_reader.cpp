/*
 * Reads a line key by key at a fixed screen position, redrawing the text after each key and
 * returning it when Enter or Esc ends the read.
 */
#include "ui/line_reader.h"

#include "platform/console/console.h"

namespace bjadi::ui {

std::string readLineKeys(int row, int col, uint8_t attr, const LineReaderStyle& style) {
  auto& con = console::screen();
  con.showCursor(false);
  std::string text;
  auto markerCol = [&] { return col + static_cast<int>(text.size()); };
  // A maxLength of 0 never counts as full; once full, no marker is drawn past the field's end.
  auto full = [&] { return style.maxLength != 0 && text.size() >= style.maxLength; };
  for (;;) {
    if (style.marker && !full()) con.put(row, markerCol(), 254, con.standard());
    const int k = con.waitKey();
    if (style.marker && !full()) con.put(row, markerCol(), ' ', con.standard());
    const size_t before = text.size();
    if (k == key::ENTER) break;
    if (k == key::ESC) {
      text.clear();
      break;
    }
    if (k == key::BS) {
      if (!text.empty()) text.pop_back();
    } else if (k >= 32 && k <= 126) {
      // A full field takes no more characters; only Enter ends it.
      if (full()) con.tone(200, 1);
      else text += static_cast<char>(k);
    }
    std::string shown = style.masked ? std::string(text.size(), '*') : text;
    // Padding to the length before the key blanks the character Backspace removed.
    if (shown.size() < before) shown.resize(before, ' ');
    con.write(row, col, shown, attr);
  }
  if (style.marker && !full()) con.put(row, markerCol(), ' ', con.standard());
  con.showCursor(true);
  return text;
}

}  // namespace bjadi::ui
