// Colour strings: "fg/bg" pairs, comma separated.
#include <cctype>
#include <string>

#include "platform/console/console.h"

namespace bjadi::console {
namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// One side of a pair: letters n b g r w (combined: bg cyan, rb magenta,
// gr brown), or a digit 0..7 (up to 15), with "+" or "*" for bright.
int parseSide(std::string_view side) {
  // Letters OR their bits together (b = 1, g = 2, r = 4), so "gr" gives 6 and "rb" gives 5; w sets
  // all three.
  int colour = 0;
  bool bright = false;
  bool digits = false;
  int number = 0;
  for (char ch : side) {
    switch (std::tolower(static_cast<unsigned char>(ch))) {
      case 'b': colour |= 1; break;
      case 'g': colour |= 2; break;
      case 'r': colour |= 4; break;
      case 'w': colour |= 7; break;
      case 'n': break;
      case '+':
      case '*': bright = true; break;
      default:
        if (ch >= '0' && ch <= '9') {
          digits = true;
          number = number * 10 + (ch - '0');
        }
        break;
    }
  }
  // Any digit overrides the letters; the digits form one number masked to 0..15, e.g. "12" gives
  // 12 and "20" gives 4.
  if (digits) colour = number & 15;
  // Bright adds 8: "gr+" gives 14.
  return colour | (bright ? 8 : 0);
}

// Indexed by the three colour bits, so sideText(14) gives "GR+".
const char* const kLetters[8] = {"N", "B", "G", "BG", "R", "RB", "GR", "W"};

std::string sideText(int c) { return std::string(kLetters[c & 7]) + ((c & 8) ? "+" : ""); }

}  // namespace

uint8_t parseColorPair(std::string_view pair) {
  pair = trimBlanks(pair);
  auto slash = pair.find('/');
  std::string_view fg = slash == std::string_view::npos ? pair : pair.substr(0, slash);
  // Without a slash the background side is empty and parses to 0, black.
  std::string_view bg = slash == std::string_view::npos ? std::string_view{} : pair.substr(slash + 1);
  return makeAttr(parseSide(fg), parseSide(bg));
}

ColorSet applyColors(ColorSet current, std::string_view colours) {
  size_t slot = 0;
  // Pairs fill the slots in order. Pairs past the fifth slot are never read, and slots beyond the
  // last pair keep their values.
  while (slot < current.size()) {
    auto comma = colours.find(',');
    std::string_view pair = trimBlanks(colours.substr(0, comma));
    // An empty pair such as the first one in ",N/W" leaves its slot unchanged.
    if (!pair.empty()) current[slot] = parseColorPair(pair);
    if (comma == std::string_view::npos) break;
    colours.remove_prefix(comma + 1);
    ++slot;
  }
  return current;
}

// Only the standard slot is returned: "W+/RB" gives foreground 15 and background 5, so 0x5F.
uint8_t colorAttr(std::string_view colours) { return applyColors(DEFAULT_COLORS, colours)[STANDARD]; }

std::string pairText(uint8_t attr) { return sideText(fgOf(attr)) + "/" + sideText(bgOf(attr)); }

std::string setText(const ColorSet& set) {
  std::string out;
  for (size_t i = 0; i < set.size(); ++i) {
    if (i) out += ',';
    out += pairText(set[i]);
  }
  return out;
}

}  // namespace bjadi::console
