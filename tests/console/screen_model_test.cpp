/*
 * Tests the headless console: conversions between CP437 bytes and Unicode or UTF-8, clipping of
 * writes and of saved regions, text dumps, the scripted key queue and tones that depend on the
 * bell setting. Each test calls useHeadless() before screen(), so every call it makes goes to the
 * in-memory console that the test then inspects.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/cp437.h"
#include "platform/console/headless.h"

using namespace bjadi;
using namespace bjadi::console;

TEST(Cp437, BoxBlocksAndArrowsMapToUnicode) {
  EXPECT_EQ(cp437ToUtf8("\xda\xc4\xbf\xb3\xc0\xd9"), "┌─┐│└┘");
  EXPECT_EQ(cp437ToUtf8("\xc9\xcd\xbb\xba\xc8\xbc"), "╔═╗║╚╝");
  EXPECT_EQ(cp437ToUtf8("\xd5\xb8\xd6\xb7"), "╒╕╓╖");
  EXPECT_EQ(cp437ToUtf8("\xb0\xb1\xb2\xdb\xdc\xdf\xfe"), "░▒▓█▄▀■");
  EXPECT_EQ(cp437ToUtf8("\x18\x19\x1a\x1b"), "↑↓→←");
  for (int b = 1; b < 256; ++b) EXPECT_EQ(unicodeToCp437(cp437ToUnicode(uint8_t(b))), b == 0xFF ? 0xFF : b) << b;
  // A character with no CP437 byte becomes '?', as the last character here shows.
  EXPECT_EQ(utf8ToCp437("é┌x€"), std::string("\x82\xda" "x?"));
}

TEST(ScreenModel, WritesAreClippedAndRegionsRestore) {
  useHeadless();
  Console& s = screen();
  // Column 75 on an 80-column row leaves room for five characters, so "FGH" is dropped.
  s.write(24, 75, "ABCDEFGH", 0x1F);
  EXPECT_EQ(s.bytes(24, 75, 5), "ABCDE");
  // Row 25 and row -1 lie off the screen, so these puts change nothing.
  s.put(25, 0, 'X', 7);
  s.put(-1, 3, 'X', 7);
  Region saved = s.save(23, 70, 26, 90);  // clipped to the screen
  // Bottom 26 is clipped to the last row, 24, and right 90 to the last column, 79.
  EXPECT_EQ(saved.bottom, 24);
  EXPECT_EQ(saved.right, 79);
  // The fill overwrites every cell; the restore then brings back only rows 23 to 24 and columns 70
  // to 79, so row 22 keeps the fill.
  s.fill(0, 0, 24, 79, 'z', 0x70);
  s.restore(saved);
  EXPECT_EQ(s.bytes(24, 75, 5), "ABCDE");
  EXPECT_EQ(s.cell(24, 76).attr, 0x1F);
  EXPECT_EQ(s.cell(22, 76).ch, 'z');
}

TEST(ScreenModel, TextDumpIsUtf8WithoutTrailingBlanks) {
  useHeadless();
  Console& s = screen();
  s.write(1, 2, "\xc9\xcd\xbb hi", 7);
  std::string text = s.text();
  // Row 0 holds only blanks, and trailing blanks are dropped, so the first line of the dump is
  // empty.
  EXPECT_EQ(text.substr(0, text.find('\n')), "");
  EXPECT_NE(text.find("\n  ╔═╗ hi\n"), std::string::npos);
  // rowText keeps the trailing blanks: the byte length of the UTF-8 text plus 72 spaces for the 72
  // columns left of 80.
  EXPECT_EQ(s.rowText(1).size(), std::string("  ╔═╗ hi").size() + 72);
}

TEST(HeadlessKeys, QueueScriptTimeoutsAndExhaustion) {
  Headless& h = useHeadless();
  Console& s = screen();
  h.type({'a', key::NONE, key::F10});
  s.pushKey(key::POPUP);
  EXPECT_EQ(s.waitKey(), key::POPUP);  // pushed keys come first
  EXPECT_EQ(s.waitKey(), 'a');
  EXPECT_EQ(s.waitKey(1), key::NONE);  // a scripted timeout
  EXPECT_EQ(s.lastKey(), 'a');         // timeouts leave the last key alone
  EXPECT_EQ(s.pollKey(), key::F10);
  EXPECT_EQ(s.waitKey(5), key::NONE);  // empty script: timeout at once
  EXPECT_EQ(s.waitKey(0), key::ESC);   // never hangs
  int none = 0;
  while (s.waitKey(1) == key::NONE) ++none;
  // After 1000 timeouts in a row the headless console returns a key other than NONE, so this loop
  // ends.
  EXPECT_EQ(none, 1000);  // a "wait until a key" loop ends too
  EXPECT_GE(h.presentCount(), 1);
}

TEST(HeadlessKeys, TonesFollowTheBellSetting) {
  Headless& h = useHeadless();
  Console& s = screen();
  s.setBell(true);
  s.tone(300, 1);
  s.setBell(false);
  s.tone(400, 1);
  s.setBell(true);
  // Only the 300 Hz tone is recorded, because the bell was off during the 400 Hz tone.
  ASSERT_EQ(h.tones().size(), 1u);
  EXPECT_EQ(h.tones()[0].frequency, 300);
}
