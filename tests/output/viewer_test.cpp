// The screen viewer: movement limits, what the screen shows, and a session
// driven by keys through the output choice.
#include "platform/console/keys.h"
#include "output/cetlapor.h"
#include "output/dot_matrix.h"
#include "output/viewer.h"
#include "output_fixture.h"

using namespace bjadi;
using bjadi::testing::ReportTest;

TEST(ViewState, KeysMoveWithinTheirLimits) {
  output::ViewState wide;
  wide.pages = 3, wide.width = 200, wide.lines = 60, wide.header = 3, wide.scroll = 3;
  // Each step gives a key and the state expected after it. move answers true for every key in the
  // table, even where it changes nothing.
  struct Step {
    int key, offset, scroll, page, frozen, header;
  } steps[] = {
      {key::END, 121, 3, 1, 0, 3},        {key::RIGHT, 121, 3, 1, 0, 3},    {key::CTRL_LEFT, 111, 3, 1, 0, 3},
      {key::CTRL_RIGHT, 121, 3, 1, 0, 3}, {key::HOME, 1, 3, 1, 0, 3},       {key::LEFT, 1, 3, 1, 0, 3},
      {key::CTRL_END, 121, 3, 1, 0, 3},   {key::CTRL_HOME, 1, 3, 1, 0, 3},  {key::UP, 1, 3, 1, 0, 3},
      {key::DOWN, 1, 4, 1, 0, 3},         {key::PGDN, 1, 24, 1, 0, 3},      {key::PGDN, 1, 40, 1, 0, 3},
      {key::DOWN, 1, 40, 1, 0, 3},        {key::PGUP, 1, 20, 1, 0, 3},      {key::CTRL_PGDN, 1, 3, 2, 0, 3},
      {key::CTRL_PGDN, 1, 3, 3, 0, 3},    {key::CTRL_PGDN, 1, 3, 3, 0, 3},  {key::CTRL_PGUP, 1, 3, 2, 0, 3},
      {'+', 1, 3, 2, 1, 3},               {'-', 1, 3, 2, 0, 3},             {'-', 1, 3, 2, 0, 3},
      {key::CTRL_PLUS, 1, 4, 2, 0, 4},    {key::CTRL_MINUS, 1, 4, 2, 0, 3},
  };
  for (const Step& s : steps) {
    EXPECT_TRUE(wide.move(s.key));
    EXPECT_EQ(wide.offset, s.offset) << s.key;
    EXPECT_EQ(wide.scroll, s.scroll) << s.key;
    EXPECT_EQ(wide.page, s.page) << s.key;
    EXPECT_EQ(wide.frozen, s.frozen) << s.key;
    EXPECT_EQ(wide.header, s.header) << s.key;
  }
  // The limits: at most 79 frozen columns, and a header of 1 to 23 rows.
  for (int i = 0; i < 100; ++i) wide.move('+');
  EXPECT_EQ(wide.frozen, 79);
  for (int i = 0; i < 30; ++i) wide.move(key::CTRL_PLUS);
  EXPECT_EQ(wide.header, 23);
  for (int i = 0; i < 30; ++i) wide.move(key::CTRL_MINUS);
  EXPECT_EQ(wide.header, 1);

  // Narrow and short: no panning, no scrolling, one page.
  output::ViewState narrow;
  narrow.width = 60, narrow.lines = 10;
  // A width within 80 columns and fewer lines than the screen leave nothing to pan, scroll or
  // page. A key the view does not know returns false.
  for (int k : {key::RIGHT, key::END, key::CTRL_RIGHT, key::DOWN, key::PGDN, key::CTRL_PGDN, key::CTRL_PGUP}) narrow.move(k);
  EXPECT_EQ(narrow.offset, 1);
  EXPECT_EQ(narrow.scroll, 1);
  EXPECT_EQ(narrow.page, 1);
  EXPECT_FALSE(narrow.move('x'));
}

TEST(ViewState, ScreenShowsFrozenColumnsHeadingRowsAndColours) {
  console::useHeadless();
  std::vector<output::PageLine> lines;
  std::string ruler;
  for (int i = 0; i < 200; ++i) ruler += char('A' + i % 26);
  lines.push_back({"HEADING ONE", "C", 0});
  lines.push_back({"HEADING TWO", "C", 0});
  for (int i = 3; i <= 40; ++i) lines.push_back({std::to_string(i) + ruler.substr(0, 198), i == 5 ? "Cm" : "C", 0});
  output::ViewState s;
  s.pages = 2, s.width = 200, s.lines = 40, s.header = 3, s.scroll = 3, s.frozen = 2, s.offset = 11;
  // The 21 body rows (3 to 23) of 40 lines put the last start at 40 - 21 + 1 = 20.
  s.move(key::PGDN);
  output::drawView(s, "X011.Dbf", lines);
  auto& con = console::screen();
  EXPECT_EQ(con.bytes(0, 0, 8), "X011.Dbf");
  EXPECT_NE(con.rowText(0).find("Halaman : 1/2"), std::string::npos);
  EXPECT_NE(con.rowText(24).find(" F1 -> Petunjuk "), std::string::npos);
  // Heading rows 1 and 2 stay; like every line they show the frozen two
  // characters, then from position O + F = 13 on (nothing left of them).
  EXPECT_EQ(con.bytes(1, 0, 11), "HE         ");
  EXPECT_EQ(con.bytes(2, 0, 11), "HE         ");
  // Paging down stops with the last line on row 23: row 3 shows line 20.
  std::string line20 = lines[19].lap;
  EXPECT_EQ(con.bytes(3, 0, 80), line20.substr(0, 2) + line20.substr(12, 78));
  EXPECT_EQ(con.bytes(23, 0, 2), "40");
  s.frozen = 0, s.offset = 1;
  output::drawView(s, "X011.Dbf", lines);
  EXPECT_EQ(con.bytes(1, 0, 11), "HEADING ONE");
  EXPECT_EQ(output::lineColour("Cm"), "rb+/n");
  // One colour is chosen from the DETEK letters, and letters with no colour of their own fall back
  // to "w/n".
  EXPECT_EQ(output::lineColour("ygr"), "r+/n");  // r comes first in the order
  EXPECT_EQ(output::lineColour("NH"), "w/n");
  s.move(key::PGUP);
  s.move(key::PGUP);
  output::drawView(s, "X011.Dbf", lines);
  EXPECT_EQ(con.cell(5, 0).attr, console::colorAttr("rb+/n"));
  EXPECT_EQ(con.cell(1, 0).attr, console::colorAttr("w/n"));
}

TEST_F(ReportTest, ViewingThenF9PrintsTheShownPageAndBatalDeletesTheSeries) {
  std::string wide(150, 'w');
  std::string base = writeSeries({{{"first page", "C"}}, {{"0123456789" + wide, "S"}, {"tail", "C"}}});
  // Enter picks the screen view. The two Ctrl+PgDn stay on page 2 of 2, '+' twice freezes two
  // columns, and Ctrl+Right pans to offset 11. F9 prints what is shown, F1 opens help, and the two
  // Esc keys close help and then the viewer.
  keys_->type({key::ENTER, key::CTRL_PGDN, key::CTRL_PGDN, '+', '+', key::CTRL_RIGHT, key::F9, key::F1, key::ESC,
               key::ESC});
  for (int i = 0; i < 5; ++i) keys_->type(key::RIGHT);
  keys_->type(key::ENTER);  // "Batal"
  EXPECT_FALSE(output::CETLAPOR(base, 160, 2, "TEST"));
  // The frozen "01", then 78 characters from position O + F = 13. "tail" prints as "ta" because
  // nothing of it reaches that position.
  std::string shown = "01" + ("23456789" + wide).substr(10, 78);
  std::string expected = "\r\n\x1B\x4D" + shown + "\x1B\x50" + "\r\nta" +
                         "\r\nHalaman : 2/2  dicetak Tgl. 13-12-2026, 10:11:12\x0C\r";
  EXPECT_EQ(slurp(dir_ / "lpt1.prn"), expected);
  // Choosing "Batal" makes CETLAPOR return false, and the series is deleted.
  EXPECT_EQ(seriesFiles(), 0);
  EXPECT_FALSE(output::CETLAPOR(base, 160, 0, "TEST"));  // nothing to show
}

TEST_F(ReportTest, OnePageReportStaysOnItsPage) {
  std::string base = writeSeries({{{"only", "y"}}});
  // Ctrl+PgDn and Ctrl+PgUp cannot leave the only page. 'B' then picks "Batal" by its letter.
  keys_->type({key::ENTER, key::CTRL_PGDN, key::CTRL_PGUP, key::F9, key::ESC, 'B'});
  EXPECT_FALSE(output::CETLAPOR(base, 40, 1, "TEST"));
  EXPECT_EQ(slurp(dir_ / "lpt1.prn"), "\r\nonly\r\nHalaman : 1/1  dicetak Tgl. 13-12-2026, 10:11:12\x0C\r");
}
