// ui::TEST (the spinner) shares its name with gtest's TEST macro: its
// header is read before gtest's, and the call names it in parentheses.
#include "ui/draw.h"

#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "headless_fixture.h"
#include "ui/message.h"
#include "ui/message_line.h"
#include "screen_log.h"

using namespace bjadi;
using namespace bjadi::console;
using namespace bjadi::ui;
using namespace bjadi::base;

using DrawTest = HeadlessTest;

TEST_F(DrawTest, RaisedBoxHasLightTopLeftDarkBottomRightAndAShadow) {
  s.fill(0, 0, 24, 79, '.', 0x17);
  ISHADOW(5, 10, 9, 30, "W+/bg");
  EXPECT_EQ(s.bytes(5, 10, 3), "\xda\xc4\xc4");
  EXPECT_EQ(s.cell(5, 30).ch, 0xbf);
  EXPECT_EQ(s.cell(9, 10).ch, 0xc0);
  EXPECT_EQ(s.cell(9, 30).ch, 0xd9);
  EXPECT_EQ(s.cell(7, 10).ch, 0xb3);
  const uint8_t light = makeAttr(11, 3), dark = makeAttr(0, 3);  // "bg+/bg", "n/bg"
  EXPECT_EQ(s.cell(5, 30).attr, light);
  EXPECT_EQ(s.cell(7, 10).attr, light);
  EXPECT_EQ(s.cell(7, 30).attr, dark);
  EXPECT_EQ(s.cell(9, 10).attr, dark);
  EXPECT_EQ(s.cell(7, 20).ch, ' ');
  EXPECT_EQ(s.cell(7, 20).attr, makeAttr(15, 3));
  EXPECT_EQ(s.standard(), makeAttr(15, 3));  // the colour stays current
  // Shadow: column right+1 from top+1, row bottom+1 from left+1; characters kept.
  EXPECT_EQ(s.cell(5, 31).attr, 0x17);
  EXPECT_EQ(s.cell(6, 31).attr, SHADOW_ATTR);
  EXPECT_EQ(s.cell(10, 31).attr, SHADOW_ATTR);
  EXPECT_EQ(s.cell(10, 11).attr, SHADOW_ATTR);
  EXPECT_EQ(s.cell(10, 11).ch, '.');
  EXPECT_EQ(s.cell(10, 10).attr, 0x17);
}

TEST_F(DrawTest, SunkenDoubleAndNoShadowVariants) {
  s.fill(0, 0, 24, 79, '.', 0x17);
  ISHADOW(2, 2, 4, 8, "gr+/b", false, true, true);
  EXPECT_EQ(s.bytes(2, 2, 2), "\xc9\xcd");
  EXPECT_EQ(s.cell(4, 8).ch, 0xbc);
  EXPECT_EQ(s.cell(2, 2).attr, makeAttr(0, 1));   // sunken: top-left dark
  EXPECT_EQ(s.cell(4, 8).attr, makeAttr(9, 1));   // bottom-right light
  EXPECT_EQ(s.cell(5, 5).attr, 0x17);             // no shadow
  ISHADOW(10, 2, 12, 8, "gr+/b", true, false, false);  // double false = single
  EXPECT_EQ(s.cell(10, 2).ch, 0xda);
  ISHADOW(14, 2, 16, 8, "W/Br+");  // a bright background: light edge "Br+/Br+"
  EXPECT_EQ(s.cell(14, 2).attr, makeAttr(13, 13));
  ISHADOW(18, 2, 20, 8, "w/b*");  // "*": light edge "w/"+B
  EXPECT_EQ(s.cell(18, 2).attr, makeAttr(7, 9));
}

TEST_F(DrawTest, ShadowAtTheScreenEdgeIsClipped) {
  ISHADOW(20, 60, 24, 79, "W+/b");
  EXPECT_EQ(s.cell(24, 79).ch, 0xd9);
  SHADOW(0, 0, 24, 79, "w/n");
  EXPECT_EQ(s.cell(24, 0).ch, 0xc0);
  EXPECT_EQ(s.cell(0, 79).ch, 0xbf);
  SHADOW(3, 70, 23, 79, "w/n");  // shadow column off-screen, the row below kept
  EXPECT_EQ(s.cell(24, 71).attr, SHADOW_ATTR);
}

TEST_F(DrawTest, CentringDropsTheFraction) {
  // Odd lengths start half a column left of the middle, the fraction dropped.
  TENGAH(1, "abc");      // 40 - 1.5 = 38.5: 38
  TENGAH(2, "abcd");     // 38
  CENTER(3, "x", "w+/r");  // 39.5: 39
  CENTER_(10, 21, 4, "abc");  // 10 + 5.5 - 1.5 = 14
  CENTER_(10, 20, 5, "abc");  // 10 + 5 - 1.5 = 13.5: 13
  EXPECT_EQ(s.bytes(1, 37, 5), " abc ");
  EXPECT_EQ(s.bytes(2, 38, 4), "abcd");
  EXPECT_EQ(s.cell(1, 38).attr, makeAttr(7, 0));  // TENGAH's default "W"
  EXPECT_EQ(s.cell(3, 39).attr, makeAttr(15, 4));
  EXPECT_EQ(s.bytes(4, 14, 3), "abc");
  EXPECT_EQ(s.bytes(5, 12, 5), " abc ");
}

TEST_F(DrawTest, CetakWritesThroughThePictureOnlyWhenAsked) {
  CETAK(5, 0, 1234567.0, "", "9,999,999", true);
  EXPECT_EQ(s.bytes(5, 0, 9), "1,234,567");
  CETAK(6, 0, std::string("abc"), "gr+/b");
  EXPECT_EQ(s.bytes(6, 0, 3), "abc");
  EXPECT_EQ(s.cell(6, 0).attr, makeAttr(14, 1));
  EXPECT_EQ(s.col(), 3);
}

TEST_F(DrawTest, WarningWithoutColourUsesTheCurrentOne) {
  s.setColor("w+/b");
  WARNING("Stock Tidak Cukup");
  EXPECT_EQ(s.cell(24, 0).attr, makeAttr(15, 1));
  EXPECT_EQ(s.bytes(24, 31, 17), "Stock Tidak Cukup");  // 40 - 8.5
  EXPECT_EQ(s.standard(), makeAttr(15, 1));
  WARNING("x", "Gr+/r");
  EXPECT_EQ(s.standard(), makeAttr(14, 4));  // a given colour stays current
}

TEST_F(DrawTest, SpinnerSteps) {
  struct Case {
    int counter;
    char glyph;  // 0 = nothing written
    int next;
  };
  const Case cases[] = {{1, '-', 2},   {29, '-', 30},  {30, 0, 31},    {31, '\\', 32}, {60, 0, 61},
                        {61, '|', 62}, {90, 0, 91},    {91, '/', 92},  {120, '/', 121}, {121, '/', 1}};
  for (const auto& c : cases) {
    s.put(0, 0, ' ', 7);
    int counter = c.counter;
    EXPECT_TRUE((TEST)(counter, 0, 0));
    EXPECT_EQ(s.cell(0, 0).ch, c.glyph ? c.glyph : ' ') << c.counter;
    EXPECT_EQ(counter, c.next) << c.counter;
    if (c.glyph) {
      EXPECT_EQ(s.cell(0, 0).attr, makeAttr(13, 1));
    }
  }
}

TEST_F(DrawTest, MessageLineShowsWaitsAndRestores) {
  s.fill(24, 0, 24, 79, '=', 0x1e);
  s.setColor("w+/b");
  keys->type('y');
  // Show the message; row 24 as it is while the key is awaited is what the
  // terminal got at the wait (the headless backend counts presents).
  EXPECT_EQ(upperKey(PESAN("Yakin (Y/T)")), 'Y');
  EXPECT_EQ(s.bytes(24, 0, 3), "===");  // row 24 restored
  EXPECT_EQ(s.standard(), makeAttr(15, 1));
  EXPECT_TRUE(s.cursorVisible());
  EXPECT_FALSE(s.lineEcho());

  keys->type(key::F10);
  EXPECT_EQ(PESAN("ignored", "Gr+/r", false), key::F10);
  EXPECT_EQ(s.bytes(24, 0, 80), std::string(80, '='));
}

TEST_F(DrawTest, MessageTextIsOnRow24WhileWaiting) {
  // A key handler that looks at the screen while PESAN waits.
  struct Peek : Headless {
    std::string row24;
    int readKey(double) override {
      row24 = screen().bytes(24, 0, 80);
      return 'n';
    }
  } peek;
  s.setBackend(&peek);
  PESAN(" Data Kosong ", "Gr+/r");
  s.setBackend(keys);
  // Trimmed text starts at 40 - (untrimmed length)/2 = 33.5: 33.
  EXPECT_EQ(peek.row24.substr(33, 11), "Data Kosong");
  EXPECT_EQ(peek.row24.substr(0, 33), std::string(33, ' '));
}

TEST_F(DrawTest, ErrReadsTheInstalledLookup) {
  EXPECT_EQ(ERR("SALAH9"), "");
  setMessageLookup([](std::string_view k) { return k == "SALAH9" ? std::string("  Batal (Y/T)   ") : std::string(); });
  EXPECT_EQ(ERR("SALAH9"), "Batal (Y/T)");
  EXPECT_EQ(ERR("NOPE"), "");
  setMessageLookup(nullptr);
}

TEST_F(DrawTest, AlertChoosesByArrowsLettersAndEsc) {
  s.fill(0, 0, 24, 79, '.', 0x07);
  keys->type({key::RIGHT, key::ENTER});
  EXPECT_EQ(ALERT("Yakin akan keluar dari program ini", {"Ya", "Tidak"}), 2);
  EXPECT_EQ(s.bytes(12, 0, 80), std::string(80, '.'));  // screen restored
  keys->type({'t'});
  EXPECT_EQ(ALERT("OutPut Laporan", {"Text File", "Excel"}), 1);
  keys->type({key::LEFT, key::ENTER});  // wraps to the last
  EXPECT_EQ(ALERT("a;b", {"Layar", "Printer", "Text", "PDF", "Excel", "Batal"}), 6);
  keys->type({key::ESC});
  EXPECT_EQ(ALERT("a", {"Ya", "Tidak"}), 0);
}

TEST_F(DrawTest, AlertDrawsLinesAndButtons) {
  ScreenLog log;
  s.setBackend(&log);
  ALERT("Baris satu;Baris dua", {"Ya", "Tidak"});
  s.setBackend(keys);
  EXPECT_NE(log.last().find("Baris satu"), std::string::npos);
  EXPECT_NE(log.last().find("Baris dua"), std::string::npos);
  EXPECT_NE(log.last().find(" Ya    Tidak "), std::string::npos);
}

TEST_F(DrawTest, BoxWithoutColourTakesItsEdgesFromTheCurrentBackground) {
  s.setColor("w+/b");
  ISHADOW(5, 10, 9, 30);
  EXPECT_EQ(s.cell(5, 10).attr, makeAttr(9, 1));   // light edge "b+/b"
  EXPECT_EQ(s.cell(9, 30).attr, makeAttr(0, 1));   // dark edge "n/b"
  EXPECT_EQ(s.cell(7, 20).attr, makeAttr(15, 1));  // inside: the current colour
}

TEST_F(DrawTest, AMessageWiderThanTheRowKeepsItsStartAndItsEnd) {
  const std::string dir = "/srv/penjualan/data/approval/cabang-jakarta-timur/retur-penjualan/2026-12/";
  const std::string text = "Direktori " + dir + " tidak ada (periksa lagi)";
  ASSERT_GT(text.size(), 80u);
  const std::string shown = fitToRow(text, 80);
  EXPECT_EQ(shown.size(), 80u);
  EXPECT_EQ(shown.rfind("Direktori /srv/penjualan/data/", 0), 0u) << shown;
  EXPECT_NE(shown.find("...ur-penjualan/2026-12/ tidak ada (periksa lagi)"), std::string::npos) << shown;
  EXPECT_EQ(fitToRow("  pendek  ", 80), "pendek");

  ScreenLog shot;
  s.setBackend(&shot);
  shot.type(' ');
  PESAN(text);
  s.setBackend(keys);
  EXPECT_EQ(shot.row(0, 24), shown);
}
