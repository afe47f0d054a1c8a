// Reading one line of keys at a fixed position, key by key: the password
// reader of the sign-in box and the fields of the connection form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bjadi::ui {

struct LineReaderStyle {
  bool masked = false;     // one "*" per character instead of the text
  size_t maxLength = 0;    // no more characters are taken beyond it (only Enter ends); 0: no limit
  bool marker = false;     // a small square at the next input column while waiting
};

// Printable keys (32..126) are appended, Backspace removes the last
// character, Enter ends, Esc empties the text and ends; other keys are
// ignored. After each key the text is drawn at the position in `attr`
// (characters removed are blanked). The cursor is hidden while reading and
// shown again at the end. The caller draws the empty field first.
std::string readLineKeys(int row, int col, uint8_t attr, const LineReaderStyle& style);

}  // namespace bjadi::ui
