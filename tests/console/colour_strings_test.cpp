/*
 * Checks colour strings: single foreground/background pairs turned into attributes, comma lists
 * applied onto a colour set, text round trips, and the console's setColor and monochrome pick.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"

using namespace bjadi::console;

struct PairCase {
  const char* text;
  int fg, bg;
};

TEST(ColourStrings, PairsToAttributes) {
  // Letters are case-blind; '+' on either side and '*' on the background add 8, a missing
  // background is 0, and blanks around the pair are ignored.
  const PairCase cases[] = {
      {"w+/b", 15, 1},  {"Gr+/r", 14, 4}, {"gr+/b", 14, 1}, {"W+/bg", 15, 3}, {"n/bg", 0, 3},
      {"6+/5", 14, 5},  {"rb/w", 5, 7},   {"br/bg", 5, 3},  {"rg/n", 6, 0},   {"3+/gr+", 11, 14},
      {"7+/gr+", 15, 14}, {"W+/r+", 15, 12}, {"w/bg*", 7, 11}, {"gr+/", 14, 0}, {"W", 7, 0},
      {" N/W ", 0, 7},  {"b+/b", 9, 1},   {"W/Br+", 7, 13}, {"", 0, 0},
  };
  for (const auto& c : cases) {
    uint8_t a = parseColorPair(c.text);
    EXPECT_EQ(fgOf(a), c.fg) << c.text;
    EXPECT_EQ(bgOf(a), c.bg) << c.text;
  }
}

TEST(ColourStrings, MissingPairsKeepTheirValue) {
  // Empty fields between commas leave the matching entry as it was, here BORDER.
  ColorSet base = applyColors(DEFAULT_COLORS, "W+/N, N/W,,, W/N");
  EXPECT_EQ(base[STANDARD], makeAttr(15, 0));
  EXPECT_EQ(base[ENHANCED], makeAttr(0, 7));
  EXPECT_EQ(base[BORDER], DEFAULT_COLORS[BORDER]);
  EXPECT_EQ(base[UNSELECTED], makeAttr(7, 0));

  ColorSet next = applyColors(base, ",gr+/r");  // first pair empty: kept
  EXPECT_EQ(next[STANDARD], makeAttr(15, 0));
  EXPECT_EQ(next[ENHANCED], makeAttr(14, 4));
  EXPECT_EQ(next[UNSELECTED], makeAttr(7, 0));

  ColorSet one = applyColors(base, "w+/b");  // later pairs untouched
  EXPECT_EQ(one[STANDARD], makeAttr(15, 1));
  EXPECT_EQ(one[ENHANCED], makeAttr(0, 7));
}

TEST(ColourStrings, TextRoundTrips) {
  ColorSet set = applyColors(DEFAULT_COLORS, "w+/bg,Gr+/r,br/bg,3+/gr+,W/n");
  EXPECT_EQ(applyColors(DEFAULT_COLORS, setText(set)), set);
  // Each of the 256 attributes survives pairText followed by parseColorPair.
  for (int a = 0; a < 256; ++a) EXPECT_EQ(parseColorPair(pairText(uint8_t(a))), a);
}

TEST(ColourStrings, ConsoleSetColorReturnsThePrevious) {
  useHeadless();
  Console& s = screen();
  // setColor returns the full text of the set it replaced, so passing that back restores the
  // defaults.
  std::string before = s.setColor("gr+/b,W+/r");
  EXPECT_EQ(s.standard(), makeAttr(14, 1));
  std::string mid = s.setColor(before);
  EXPECT_EQ(s.colors(), DEFAULT_COLORS);
  s.setColor(mid);
  EXPECT_EQ(s.enhanced(), makeAttr(15, 4));
}

TEST(ColourStrings, MonochromeChoice) {
  useHeadless();
  Console& s = screen();
  s.setColorDisplay(true);
  EXPECT_EQ(s.pick("W+/bg", "W/w"), "W+/bg");
  s.setColorDisplay(false);
  EXPECT_EQ(s.pick("W+/bg", "W/w"), "W/w");
  // Leaves colour display on again for the tests that follow.
  s.setColorDisplay(true);
}
