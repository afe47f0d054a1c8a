// The ESC/P bytes of every line letter, a whole line and the footer.
#include <gtest/gtest.h>

#include "platform/print/escp.h"

using namespace bjadi::print;

TEST(Escp, EachLetterGivesItsCodes) {
  struct Case {
    const char* codes;
    std::string before, after;
  } cases[] = {
      {"N", "\x12", ""},
      {"C", "\x0F", "\x12"},
      {"S", "\x1B\x4D", "\x1B\x50"},
      {"L", "\x0E", "\x14"},
      {"B", "\x1B\x45", "\x1B\x46"},
      {"M", "\x1B\x34", "\x1B\x35"},
      {"G", "\x1B\x2D\x31", "\x1B\x2D\x30"},
      {"H", "\x1B\x77\x31", "\x1B\x77\x30"},
      {"", "", ""},
      {"Cy", "\x0F", "\x12"},  // colour letters print nothing
      // Letters in any order come out in the fixed order N C S L B M G H.
      {"HBN", std::string("\x12\x1B\x45\x1B\x77\x31"), std::string("\x1B\x46\x1B\x77\x30")},
      {"HGMBLSCN", std::string("\x12\x0F\x1B\x4D\x0E\x1B\x45\x1B\x34\x1B\x2D\x31\x1B\x77\x31"),
       std::string("\x12\x1B\x50\x14\x1B\x46\x1B\x35\x1B\x2D\x30\x1B\x77\x30")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(escpBefore(c.codes), c.before) << c.codes;
    EXPECT_EQ(escpAfter(c.codes), c.after) << c.codes;
  }
}

TEST(Escp, LineIsCrLfMarginCodesTextCodes) {
  EXPECT_EQ(escpLine("ABC   ", "SB", 3), std::string("\r\n   \x1B\x4D\x1B\x45" "ABC\x1B\x50\x1B\x46"));
  EXPECT_EQ(escpLine("", "", 0), "\r\n");
}

TEST(Escp, FooterEjectsThePageAndIsCondensedOnRequest) {
  EXPECT_EQ(escpFooter("Halaman : 1/2", 2, false), "\r\n  Halaman : 1/2\x0C\r");
  EXPECT_EQ(escpFooter("F", 0, true), std::string("\r\n\x0F" "F\x12\x0C\r"));
}
