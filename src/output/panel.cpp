/*
 * Draws a shadowed box and writes text lines into it. Each line is centred on column 40 but kept
 * inside the left and right frame. padLeft right-aligns values for such lines.
 */
#include "output/panel.h"

#include <algorithm>

#include "platform/console/console.h"
#include "ui/draw.h"

namespace bjadi::output {

void drawPanel(int top, int left, int bottom, int right, std::string_view boxColour,
               const std::vector<std::string>& lines, std::string_view textColour) {
  ui::ISHADOW(top, left, bottom, right, boxColour);
  const uint8_t attr = console::colorAttr(textColour);
  int row = top + 1;
  // Centred on the screen, but never over the frame.
  for (const std::string& line : lines) {
    // A 33-character line starts at 40 - 16 = 24. With left 22 that start is kept, since it lies
    // past left + 1.
    const int start = std::max(left + 1, 40 - static_cast<int>(line.size()) / 2);
    // room is zero when start is at or past the right frame, so the line prints empty.
    const int room = std::max(0, right - start);
    console::screen().write(row++, start, line.substr(0, static_cast<size_t>(room)), attr);
  }
}

std::string padLeft(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace bjadi::output
