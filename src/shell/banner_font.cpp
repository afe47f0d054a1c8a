/*
 * Builds large banner text from six-row dot patterns. bannerGlyph upper-cases a character, looks
 * it up in a fixed pattern table and turns each pattern row into screen cells: a stroke cell for
 * each mark, a shade cell right after a stroke, and a two-column tail. bannerStrip appends the
 * glyphs of a text, one after another, to rows that already hold 80 blanks.
 */
#include "shell/banner_font.h"

#include <cctype>
#include <map>

namespace bjadi::shell {
namespace {

// '#' marks a stroke; a stroke cell with a blank right neighbour gets a
// shade cell there, and one blank column separates glyphs.
const std::map<char, std::array<const char*, kBannerRows>>& patterns() {
  // Built once, on the first call, as a function-local static.
  static const std::map<char, std::array<const char*, kBannerRows>> p = {
      {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #"}},
      {'B', {"#### ", "#   #", "#### ", "#   #", "#   #", "#### "}},
      {'C', {" ####", "#    ", "#    ", "#    ", "#    ", " ####"}},
      {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#### "}},
      {'E', {"#####", "#    ", "#### ", "#    ", "#    ", "#####"}},
      {'F', {"#####", "#    ", "#### ", "#    ", "#    ", "#    "}},
      {'G', {" ####", "#    ", "#  ##", "#   #", "#   #", " ####"}},
      {'H', {"#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
      {'I', {"###", " # ", " # ", " # ", " # ", "###"}},
      {'J', {"   ##", "    #", "    #", "    #", "#   #", " ### "}},
      {'K', {"#   #", "#  # ", "###  ", "#  # ", "#   #", "#   #"}},
      {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
      {'M', {"#   #", "## ##", "# # #", "#   #", "#   #", "#   #"}},
      {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
      {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'P', {"#### ", "#   #", "#### ", "#    ", "#    ", "#    "}},
      {'Q', {" ### ", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
      {'R', {"#### ", "#   #", "#### ", "#  # ", "#   #", "#   #"}},
      {'S', {" ####", "#    ", " ### ", "    #", "    #", "#### "}},
      {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
      {'V', {"#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
      {'W', {"#   #", "#   #", "#   #", "# # #", "## ##", "#   #"}},
      {'X', {"#   #", " # # ", "  #  ", "  #  ", " # # ", "#   #"}},
      {'Y', {"#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
      {'Z', {"#####", "   # ", "  #  ", " #   ", "#    ", "#####"}},
      {'0', {" ### ", "#  ##", "# # #", "##  #", "#   #", " ### "}},
      {'1', {" # ", "## ", " # ", " # ", " # ", "###"}},
      {'2', {" ### ", "#   #", "   # ", "  #  ", " #   ", "#####"}},
      {'3', {"#### ", "    #", " ### ", "    #", "    #", "#### "}},
      {'4', {"#   #", "#   #", "#####", "    #", "    #", "    #"}},
      {'5', {"#####", "#    ", "#### ", "    #", "    #", "#### "}},
      {'6', {" ### ", "#    ", "#### ", "#   #", "#   #", " ### "}},
      {'7', {"#####", "    #", "   # ", "  #  ", "  #  ", "  #  "}},
      {'8', {" ### ", "#   #", " ### ", "#   #", "#   #", " ### "}},
      {'9', {" ### ", "#   #", " ####", "    #", "    #", " ### "}},
      {'.', {"  ", "  ", "  ", "  ", "##", "##"}},
      {',', {"  ", "  ", "  ", "##", " #", "# "}},
      {'!', {"##", "##", "##", "##", "  ", "##"}},
      {'-', {"    ", "    ", "####", "    ", "    ", "    "}},
  };
  return p;
}

}  // namespace

std::array<std::string, kBannerRows> bannerGlyph(char c) {
  std::array<std::string, kBannerRows> rows;
  // Lower-case letters map to their capitals; the unsigned cast keeps a negative char valid for
  // toupper.
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  auto it = patterns().find(c);
  if (it == patterns().end()) {
    // A character without a pattern becomes four blank columns in every row.
    rows.fill(std::string(4, ' '));
    return rows;
  }
  for (int r = 0; r < kBannerRows; ++r) {
    // Two blanks are appended: the first can take the shade of a stroke in the last column, and
    // the second is the gap, so "###" becomes five cells.
    std::string pat = std::string(it->second[r]) + "  ";  // shade column and gap
    std::string out(pat.size(), ' ');
    for (size_t i = 0; i < pat.size(); ++i) {
      if (pat[i] == '#')
        out[i] = '\xDD';
      else if (i > 0 && pat[i - 1] == '#')
        out[i] = '\xB0';
    }
    rows[r] = out;
  }
  return rows;
}

std::array<std::string, kBannerRows> bannerStrip(std::string_view text) {
  std::array<std::string, kBannerRows> strip;
  // Each row starts with 80 blanks, so the text begins after them. The rows stay equal in length
  // as long as all rows of a glyph have one width.
  strip.fill(std::string(80, ' '));
  for (char c : text) {
    auto g = bannerGlyph(c);
    for (int r = 0; r < kBannerRows; ++r) strip[r] += g[r];
  }
  return strip;
}

}  // namespace bjadi::shell
