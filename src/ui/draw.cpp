/*
 * Draws framed boxes with shadows, centred text, values, the message row and a spinner on the
 * console screen. ISHADOW and SHADOW save the shadow strips before clearing the box, darken their
 * attributes, and write them back after the frame. frame gives the top-left and bottom-right edges
 * separate attributes, and ISHADOW swaps the light and dark ones to look raised or sunken. Several
 * routines leave the given colour current on the screen as a side effect.
 */
#include "ui/draw.h"

#include "platform/console/console.h"

namespace bjadi::ui {
namespace {

using console::screen;

// Six glyph codes, one for each corner and edge the frame draws, named by position.
struct Frame {
  uint8_t tl, h, tr, v, bl, br;
};
constexpr Frame kSingle{218, 196, 191, 179, 192, 217};
constexpr Frame kDouble{201, 205, 187, 186, 200, 188};

// The shadow strips right of and below a box, darkened (characters kept).
struct Shadow {
  console::Region right, below;
  // The strips are read before the box is cleared, so the characters under them are kept. The
  // right strip runs from top+1 to bottom+1 at column right+1, and the lower strip covers row
  // bottom+1 from left+1 to right+1. Only the attribute of each saved cell is replaced.
  Shadow(int top, int left, int bottom, int right_) {
    auto& s = screen();
    right = s.save(top + 1, right_ + 1, bottom + 1, right_ + 1);
    below = s.save(bottom + 1, left + 1, bottom + 1, right_ + 1);
    for (auto& c : right.cells) c.attr = console::SHADOW_ATTR;
    for (auto& c : below.cells) c.attr = console::SHADOW_ATTR;
  }
  void draw() const {
    screen().restore(right);
    screen().restore(below);
  }
};

// The top edge and the top-right corner take topLeftAttr along with the left edge. The bottom-left
// corner takes bottomRightAttr along with the right and bottom edges.
void frame(int top, int left, int bottom, int right, const Frame& f, uint8_t topLeftAttr, uint8_t bottomRightAttr) {
  auto& s = screen();
  s.put(top, left, f.tl, topLeftAttr);
  for (int c = left + 1; c < right; ++c) s.put(top, c, f.h, topLeftAttr);
  s.put(top, right, f.tr, topLeftAttr);
  for (int r = top + 1; r < bottom; ++r) {
    s.put(r, left, f.v, topLeftAttr);
    s.put(r, right, f.v, bottomRightAttr);
  }
  s.put(bottom, left, f.bl, bottomRightAttr);
  for (int c = left + 1; c < right; ++c) s.put(bottom, c, f.h, bottomRightAttr);
  s.put(bottom, right, f.br, bottomRightAttr);
}

// Takes the standard attribute of the colour applied over the current set without making that
// colour current.
uint8_t attrOf(std::string_view colour) {
  return colour.empty() ? screen().standard() : console::applyColors(screen().colors(), colour)[console::STANDARD];
}

void writeCentred(int row, std::string_view text, uint8_t attr) {
  screen().write(row, centredColumn(int(text.size())), text, attr);
}

}  // namespace

// Counted in half columns so that the fraction is dropped once, at the end.
int centredColumn(int left, int right, int length) { return (left + right - length) / 2; }
// Example: (0 + COLS - 5) / 2 puts five characters at (COLS-5)/2, and the division drops the half.
int centredColumn(int length) { return centredColumn(0, console::COLS, length); }

void ISHADOW(int top, int left, int bottom, int right, std::string_view colour, bool raised, bool noShadow, bool dbl) {
  // The shadow is saved before anything is cleared or drawn.
  Shadow shadow(top, left, bottom, right);
  // The edges take the box's background: B is the text after the last "/"
  // of the colour given, or the background of the current standard colour.
  std::string current = colour.empty() ? console::pairText(screen().standard()) : std::string(colour);
  // Example: "w/b" gives "b". A colour with no "/" is taken whole.
  std::string b = current.substr(current.rfind('/') == std::string::npos ? current.size() : current.rfind('/') + 1);
  bool star = b.find('*') != std::string::npos;
  bool plus = b.find('+') != std::string::npos;
  // Example: b "b" gives light "b+/b" and dark "n/b". A background already holding '+' keeps it on
  // both sides, and one holding '*' takes "w" as its foreground.
  std::string light = star ? "w/" + b : plus ? b + "/" + b : b + "+/" + b;
  std::string dark = "n/" + b;
  // The colour is set before clearing so the cleared area takes it.
  if (!colour.empty()) screen().setColor(colour);
  uint8_t lightAttr = console::colorAttr(light), darkAttr = console::colorAttr(dark);
  screen().clear(top, left, bottom, right);
  frame(top, left, bottom, right, dbl ? kDouble : kSingle, raised ? lightAttr : darkAttr, raised ? darkAttr : lightAttr);
  if (!noShadow) shadow.draw();
}

void SHADOW(int top, int left, int bottom, int right, std::string_view colour) {
  Shadow shadow(top, left, bottom, right);
  if (!colour.empty()) screen().setColor(colour);
  screen().clear(top, left, bottom, right);
  uint8_t a = screen().standard();
  frame(top, left, bottom, right, kSingle, a, a);
  shadow.draw();
}

// Always returns true. It is the same as CENTER apart from the default colour.
bool TENGAH(int row, std::string_view text, std::string_view colour) {
  writeCentred(row, text, attrOf(colour));
  return true;
}

bool CENTER(int row, std::string_view text, std::string_view colour) {
  writeCentred(row, text, attrOf(colour));
  return true;
}

void CENTER_(int left, int right, int row, std::string_view text) {
  screen().write(row, centredColumn(left, right, int(text.size())), text, screen().standard());
}

void CETAK(int row, int col, const base::Value& value, std::string_view colour, std::string_view picture, bool formatted) {
  // Without `formatted` the value goes through an empty picture.
  std::string text = formatted ? base::TRANSFORM(value, picture) : base::TRANSFORM(value, {});
  screen().say(row, col, text, colour);
}

void WARNING(std::string_view text, std::string_view colour) {
  if (!colour.empty()) screen().setColor(colour);
  uint8_t a = screen().standard();
  // The whole message row is blanked first, so no part of an older, longer message is left.
  screen().fill(console::MESSAGE_ROW, 0, console::MESSAGE_ROW, console::COLS - 1, ' ', a);
  writeCentred(console::MESSAGE_ROW, text, a);
}

bool TEST(int& counter, int row, int col) {
  const char* glyph = nullptr;
  // The counter selects the glyph in bands of about thirty steps. After 120 it wraps to 1, so one
  // call advances one step of the cycle. The function always returns true.
  if (counter < 30) glyph = "-";
  else if (counter > 30 && counter < 60) glyph = "\\";
  else if (counter > 60 && counter < 90) glyph = "|";
  else if (counter > 90) glyph = "/";
  if (glyph) screen().write(row, col, glyph, console::colorAttr("br+/b"));
  counter = counter > 120 ? 1 : counter + 1;
  return true;
}

}  // namespace bjadi::ui
