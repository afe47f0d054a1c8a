/*
 * Checks field entry on the headless console: TRANSFORM formatting of numbers, text, dates and
 * logicals under pictures, parseDate with its two-digit year window, and GET and READ. GET and
 * READ read their keys from a script typed into the headless console before the call. When that
 * script runs out, Esc is read. Each GET case takes a fresh console from useHeadless, types its
 * keys, runs the read, then compares the target, the tones sounded and the screen cells.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "headless_fixture.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

using namespace bjadi;
using namespace bjadi::console;
using namespace bjadi::ui;
using namespace bjadi::base;

// Pictures of 9s right-align and insert commas. Too wide a value fills every position with '*':
// -9999 needs "-9,999", six cells, but "9,999" has five, so "*****". Halves round away from zero
// (2.675 to 2.68, 0.125 to 0.13), and 99.995 rounds to 100.00, which no longer fits "99.99". "@Z"
// blanks a zero and "@B" left-aligns.
TEST(Transform, NumberMasks) {
  struct Case {
    double value;
    const char* mask;
    const char* shown;
  };
  const Case cases[] = {
      {1234567, "9,999,999", "1,234,567"},
      {1234, "9,999,999", "    1,234"},
      {0, "9,999,999", "        0"},
      {-1234, "9,999,999", "   -1,234"},
      {-600, "9,999,999", "     -600"},
      {-298819800, "9,999,999,999", " -298,819,800"},
      {-999, "9,999", " -999"},
      {-9999, "9,999", "*****"},
      {12345678, "9,999,999", "*********"},
      {-999999, "999999", "******"},
      {-99999, "999999", "-99999"},
      {42, "9999", "  42"},
      {7, "99", " 7"},
      {2.675, "99.99", " 2.68"},
      {-2.675, "99.99", "-2.68"},
      {0.5, "99.99", " 0.50"},
      {0.125, "99.99", " 0.13"},
      {99.995, "99.99", "**.**"},
      {12.5, "99.", "13."},
      {12.4, "99.", "12."},
      {1234567.891, "999,999,999.99", "  1,234,567.89"},
      {792 * 6750.0, "999,999,999,999.99", "      5,346,000.00"},
      {0, "@Z 9,999", "     "},
      {5, "@B 9,999", "5    "},
  };
  // The value and mask are streamed so a failure names its case.
  for (const auto& c : cases) EXPECT_EQ(TRANSFORM(c.value, c.mask), c.shown) << c.value << " " << c.mask;
}

// "@!" raises every letter, while "!" raises only its own position; 9s in a text picture take
// characters around the literal '-'. Dates show as DD-MM-YYYY, a number with no picture is ten
// cells wide, and DIV by zero gives 0.
TEST(Transform, TextDatesLogicals) {
  EXPECT_EQ(TRANSFORM(std::string("abc"), "@!"), "ABC");
  EXPECT_EQ(TRANSFORM(std::string("123456"), "999-999"), "123-456");
  EXPECT_EQ(TRANSFORM(std::string("abc"), "!XX"), "Abc");
  EXPECT_EQ(TRANSFORM(Date{2026, 3, 7}), "07-03-2026");
  EXPECT_EQ(TRANSFORM(Date{}), "  -  -    ");
  EXPECT_EQ(TRANSFORM(true), "T");
  EXPECT_EQ(TRANSFORM(false, "Y"), "N");
  EXPECT_EQ(TRANSFORM(5.0), "         5");
  EXPECT_EQ(DIV(10, 0), 0);
  EXPECT_EQ(DIV(10, 4), 2.5);
}

// In these cases 26 and 96 land in the 2000s and 97 in the 1900s. Blank or empty text is accepted
// as an empty Date, and 29-02-2023 is refused because 2023 is not a leap year.
TEST(Dates, ParsingWithTheTwoDigitYearWindow) {
  struct Case {
    const char* text;
    bool ok;
    Date date;
  };
  const Case cases[] = {
      {"07-03-2026", true, {2026, 3, 7}}, {"07-03-26", true, {2026, 3, 7}},   {"01-01-97", true, {1997, 1, 1}},
      {"31-12-96", true, {2096, 12, 31}}, {"29-02-2024", true, {2024, 2, 29}}, {"29-02-2023", false, {}},
      {"  -  -    ", true, {}},          {"", true, {}},                      {"32-01-2026", false, {}},
      {"1-2-2026", true, {2026, 2, 1}},  {"ab-01-2026", false, {}},           {"07-03-26  ", true, {2026, 3, 7}},
  };
  for (const auto& c : cases) {
    // Starting from a non-empty date shows that blank text really resets it; on refusal the date
    // is not compared.
    Date d{1, 1, 1};
    EXPECT_EQ(parseDate(c.text, d), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(d, c.date) << c.text;
    }
  }
}

using GetTest = HeadlessTest;

// Eight digits fill the ten-cell date and end the read without Enter. A refused date sounds once
// and stays in the field, so Esc still restores the start value, and Ctrl+Y (0x19) clears it to an
// empty Date.
TEST_F(GetTest, DateEntry) {
  struct Case {
    const char* typed;
    Date start;
    Date expected;
    int tones;  // refused dates sound and stay in the field
  };
  const Case cases[] = {
      {"07032026", {}, {2026, 3, 7}, 0},
      {"070326\r", {}, {2026, 3, 7}, 0},
      {"010197\r", {}, {1997, 1, 1}, 0},
      {"311296\r", {}, {2096, 12, 31}, 0},
      {"\r", {2025, 5, 6}, {2025, 5, 6}, 0},
      {"31022026 \x1b", {2025, 5, 6}, {2025, 5, 6}, 1},  // refused and told, then Esc keeps the old date
      {"31022026 01032026", {2025, 5, 6}, {2026, 3, 1}, 1},  // after the refusal a new date is typed over it
      {"\x19\r", {2025, 5, 6}, {}, 0},                  // Ctrl+Y empties it
  };
  for (const auto& c : cases) {
    // A fresh console per case keeps unread keys from one case out of the next.
    keys = &useHeadless();
    keys->typeText(c.typed);
    Date d = c.start;
    GET({.row = 3, .col = 10, .target = &d});
    EXPECT_EQ(d, c.expected) << c.typed;
    EXPECT_EQ(int(keys->tones().size()), c.tones) << c.typed;
  }
  // showField paints without reading keys, so an empty date shows just its separators.
  keys = &useHeadless();
  Date empty;
  GetField f{.row = 3, .col = 10, .target = &empty};
  showField(f);
  EXPECT_EQ(s.bytes(3, 10, 10), "  -  -    ");
}

// The first digit clears the old value, so 55 then "1234" gives 1234, not 551234. Enter alone
// keeps 55, and Esc drops a typed 9, keeping 12.
TEST_F(GetTest, NumberEntryClearsOnTheFirstDigitAndShowsRightAligned) {
  struct Case {
    const char* typed;
    const char* mask;
    double start, expected;
    const char* shown;
  };
  const Case cases[] = {
      {"1234\r", "9,999,999", 55, 1234, "    1,234"},
      {"\r", "9,999,999", 55, 55, "       55"},
      {"12.5\r", "99.99", 0, 12.5, "12.50"},
      {".75\r", "99.99", 3, 0.75, " 0.75"},
      {"-5\r", "999999", 0, -5, "    -5"},
      {"7\r", "99", 1, 7, " 7"},
      {"9\x1b", "9999", 12, 12, "  12"},
  };
  for (const auto& c : cases) {
    keys = &useHeadless();
    keys->typeText(c.typed);
    double v = c.start;
    GET({.row = 2, .col = 5, .target = &v, .picture = c.mask});
    EXPECT_EQ(v, c.expected) << c.typed << " " << c.mask;
    // Only as many cells as the expected text are compared.
    EXPECT_EQ(s.bytes(2, 5, int(std::string(c.shown).size())), c.shown) << c.typed << " " << c.mask;
  }
}

// "@K" clears on the first key unless a movement key such as End (0x06) comes first. Without a
// picture, typing overwrites from the start. Ins (0x16) inserts, pushing the last character off
// ("xhell"), and Del (0x07) pulls the rest left.
TEST_F(GetTest, TextPictures) {
  struct Case {
    const char* typed;
    const char* picture;
    const char* start;
    const char* expected;
  };
  const Case cases[] = {
      {"abc\r", "@!", "     ", "ABC  "},
      {"x\r", "@K", "hello", "x    "},      // the first key clears
      {"\x06x\r", "@K", "hell ", "hellx"},    // End first: no clearing
      {"x\r", "", "hello", "xello"},          // overwrite at the start
      {"\x16x\r", "", "hello", "xhell"},      // Ins: insert mode
      {"\x16", "", "hello", "hello"},         // Ins again (insert off), Esc from the script
      {"\x04\x04\x07\r", "", "hello", "helo "},  // Right Right Del
      {"\x06\x08\r", "", "hell ", "hel  "},   // End Backspace
      {"abcdefgh", "", "     ", "abcde"},     // typing past the end leaves the field
  };
  for (const auto& c : cases) {
    keys = &useHeadless();
    keys->typeText(c.typed);
    std::string v = c.start;
    GET({.row = 1, .col = 1, .target = &v, .picture = c.picture});
    EXPECT_EQ(v, c.expected) << c.typed << " " << c.picture;
  }
}

// "S10" shows a ten-cell window onto the 35-character value while it holds more.
TEST_F(GetTest, ScrollingFieldShowsItsWindow) {
  std::string v(35, ' ');
  keys->typeText("ABCDEFGHIJKLMNOPQRSTU\r");
  GET({.row = 15, .col = 22, .target = &v, .picture = "@!KS10"});
  EXPECT_EQ(v.substr(0, 21), "ABCDEFGHIJKLMNOPQRSTU");
  EXPECT_EQ(s.bytes(15, 22, 10), "ABCDEFGHIJ");  // shown from the start when not edited
  EXPECT_EQ(s.cell(15, 32).ch, ' ');            // nothing beyond the window
}

// valid runs when the cursor leaves its field, and a refusal keeps the cursor there, so it runs
// twice: once for "   ", once for "AB ". when returning false skips the note field, and UPDATED is
// true because the read changed values.
TEST_F(GetTest, ValidKeepsTheCursorAndWhenSkips) {
  std::string code = "   ", name = "     ", note = "  ";
  int checks = 0;
  std::vector<GetField> fields = {
      {.row = 1, .col = 1, .target = &code, .valid = [&] { ++checks; return code != "   "; }},
      {.row = 2, .col = 1, .target = &note, .when = [] { return false; }},
      {.row = 3, .col = 1, .target = &name},
  };
  keys->typeText("\r");      // empty code refused
  keys->typeText("AB\r");    // accepted
  keys->typeText("xyz\r");   // note skipped, name typed, read ends
  int last = READ(fields);
  EXPECT_EQ(last, key::ENTER);
  EXPECT_EQ(checks, 2);
  EXPECT_EQ(code, "AB ");
  EXPECT_EQ(note, "  ");
  EXPECT_EQ(name, "xyz  ");
  EXPECT_TRUE(UPDATED());
}

// Down and Up move between fields, and PgDn ends the read and is returned. In the second read, Esc
// drops the typed 'q', so nothing changed and UPDATED is false.
TEST_F(GetTest, MovingBetweenFieldsAndEndingTheRead) {
  std::string a = "aa", b = "bb";
  std::vector<GetField> fields = {{.row = 1, .col = 1, .target = &a}, {.row = 2, .col = 1, .target = &b}};
  keys->type({key::DOWN, key::UP, 'x', key::DOWN, key::DOWN, 'y', key::PGDN});
  EXPECT_EQ(READ(fields), key::PGDN);
  EXPECT_EQ(a, "xa");
  EXPECT_EQ(b, "yb");  // Down on the last field stayed there
  keys->type({'q', key::ESC});
  EXPECT_EQ(READ(fields), key::ESC);
  EXPECT_EQ(a, "xa");  // Esc drops the field being typed
  EXPECT_FALSE(UPDATED());
}

// The first field's cell ends in the first pair of its own colour string; the second takes the
// console's standard colour set by setColor.
TEST_F(GetTest, FieldColours) {
  std::string v = "ab";
  keys->type({key::ESC});
  GET({.row = 4, .col = 4, .target = &v, .colour = "Gr+/br,R/w"});
  EXPECT_EQ(s.cell(4, 4).attr, makeAttr(14, 5));
  s.setColor("w+/b");
  GET({.row = 5, .col = 4, .target = &v});
  EXPECT_EQ(s.cell(5, 4).attr, makeAttr(15, 1));  // no colour of its own: standard
}

// One key fills a logical field and ends it: 'y' gives true. With picture "Y", false shows as 'N'.
TEST_F(GetTest, LogicalField) {
  bool stop = false;
  keys->typeText("y");
  GET({.row = 1, .col = 1, .target = &stop});
  EXPECT_TRUE(stop);
  keys->typeText("n");
  GET({.row = 1, .col = 1, .target = &stop, .picture = "Y"});
  EXPECT_FALSE(stop);
  EXPECT_EQ(s.cell(1, 1).ch, 'N');
}

// The field shows the whole old value until the first digit. The digits then gather at the left
// ("2    ", "24   ") and are right-aligned once the read ends.
TEST_F(GetTest, ANumberTypedAnewShowsItsDigitsTogether) {
  // What the field shows before each key is read.
  struct Peek : Headless {
    std::vector<int> script;
    std::vector<std::string> shown;
    int readKey(double) override {
      shown.push_back(screen().bytes(2, 5, 5));
      // Past the script the backend answers Esc, so GET cannot wait forever.
      if (shown.size() > script.size()) return key::ESC;
      return script[shown.size() - 1];
    }
  } peek;
  peek.script = {'2', '4', key::ENTER};
  // GET reads from peek only while it is the backend; it is put back at once so the fixture's
  // later screen use goes to keys.
  s.setBackend(&peek);
  double v = 1234;
  GET({.row = 2, .col = 5, .target = &v, .picture = "9,999"});
  s.setBackend(keys);
  EXPECT_EQ(v, 24);
  EXPECT_EQ(peek.shown, (std::vector<std::string>{"1,234", "2    ", "24   "}));
  EXPECT_EQ(s.bytes(2, 5, 5), "   24");
}

// valid refuses "BJ0017" with a message. A printable key that closes the message starts the new
// text, Enter or a blank makes the next key replace the whole text, and a movement key (End) keeps
// it for correcting. pending() of 0 shows every typed key was read.
TEST_F(GetTest, AfterARefusalTheTextIsTypedAnew) {
  struct Case {
    const char* typed;
    const char* expected;
  } cases[] = {
      // The key that closed the refusal is the first of the new text.
      {"BJ0017\rBJ00179\r", "BJ00179   "},
      // Closed with Enter or a blank: the next key replaces the whole text.
      {"BJ0017\r\rJ9\r", "J9        "},
      {"BJ0017\r J9\r", "J9        "},
      // Moving first keeps the text for correcting.
      {"BJ0017\r\r\x06" "9\r", "BJ00179   "},
  };
  for (const auto& c : cases) {
    keys = &useHeadless();
    keys->typeText(c.typed);
    std::string code(10, ' ');
    // The lambda takes code by reference, so it sees the padded ten-character value as typed.
    GET({.row = 1, .col = 1, .target = &code, .picture = "@!", .valid = [&] {
           if (code != "BJ0017    ") return true;
           PESAN("Kode BJ0017 tidak terdaftar");
           return false;
         }});
    EXPECT_EQ(code, c.expected) << c.typed;
    EXPECT_EQ(keys->pending(), 0u) << c.typed;
  }
}
