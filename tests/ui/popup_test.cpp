/*
 * Checks popup menus on the headless console: hot letters, Enter running an item's action with the
 * screen saved and restored, letter matching by case, wrapping with a tone, skipping of
 * unselectable items and per-item messages. PopupTest fills the screen with '.' first, so any cell
 * the popup leaves changed shows up.
 */
#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "headless_fixture.h"
#include "screen_log.h"
#include "ui/popup.h"
#include "ui/settings.h"

using namespace bjadi;
using namespace bjadi::console;
using namespace bjadi::ui;

// Each item takes its first character not already taken by an earlier one, compared regardless of
// case. "memo Driver" gets 'e' because 'M' is taken, and "MML" gets ' ' when none is left.
TEST(PopupHotLetters, FirstCharacterNotTakenByAnEarlierItem) {
  EXPECT_EQ(hotLetters({"Memo Gudang", "memo Driver", " Laporan", "MML"}), (std::vector<char>{'M', 'e', 'L', ' '}));
  EXPECT_EQ(hotLetters({"Admin", "Accounting", "Piutang"}), (std::vector<char>{'A', 'c', 'P'}));
}

class PopupTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    s.fill(0, 0, 24, 79, '.', 0x07);
  }
};

// Down then Enter runs item 2. 'L' moves to LAPORAN without running it, so Enter runs 4. Up Up
// returns to 2, Esc ends the popup, and 2, the last current item, is returned. A depth of 0 shows
// every settings save was undone.
TEST_F(PopupTest, EnterRunsTheActionWithTheScreenSavedAndStaysOpen) {
  std::vector<int> ran;
  PopupSpec spec;
  spec.items = {"Admin", "Gudang", "Driver", "LAPORAN"};
  for (int i = 1; i <= 4; ++i)
    spec.actions.push_back([&ran, i, this] {
      ran.push_back(i);
      screen().fill(0, 0, 24, 79, '#', 0x70);  // the action scribbles everywhere
    });
  spec.messages = {"m1", "m2", "m3", "m4"};
  keys->type({key::DOWN, key::ENTER, 'L', key::ENTER, key::UP, key::UP, key::ENTER, key::ESC});
  int last = POPUP(6, 3, 11, 25, spec, "w+/n");
  EXPECT_EQ(ran, (std::vector<int>{2, 4, 2}));
  EXPECT_EQ(last, 2);
  EXPECT_EQ(s.text().find('#'), std::string::npos);  // everything restored
  EXPECT_EQ(s.bytes(6, 3, 3), "...");
  EXPECT_EQ(savedSettingsDepth(), 0);
}

// 'g' and 'D' do not match "Gudang" and "driver", so the cursor stays and Enter reruns the current
// item: 1, then 2.
TEST_F(PopupTest, HotLettersAreMatchedInTheCaseOfTheirItem) {
  std::vector<int> ran;
  PopupSpec spec;
  spec.items = {"Admin", "Gudang", "driver"};  // hot letters A, G, d
  for (int i = 1; i <= 3; ++i) spec.actions.push_back([&ran, i] { ran.push_back(i); });
  keys->type({'g', key::ENTER, 'G', key::ENTER, 'D', key::ENTER, 'd', key::ENTER, key::ESC});
  POPUP(6, 3, 11, 25, spec);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 2, 3}));
}

// The second Down, from item 3, wraps to 1 and sounds the tone of frequency 60; LEFT ends the
// popup.
TEST_F(PopupTest, WrapsWithATonePastEitherEndAndSkipsUnselectable) {
  PopupSpec spec;
  spec.items = {"Satu", "Dua", "Tiga"};
  spec.selectable = {true, false, true};
  int chosen = 0;
  spec.actions = {[&] { chosen = 1; }, [&] { chosen = 2; }, [&] { chosen = 3; }};
  keys->type({key::DOWN, key::ENTER, key::DOWN, key::ENTER, key::LEFT});
  int last = POPUP(2, 2, 6, 20, spec);
  EXPECT_EQ(chosen, 1);  // Down from 1 skipped "Dua" to 3, then wrapped to 1
  EXPECT_EQ(last, 1);
  EXPECT_EQ(keys->tones().size(), 1u);
  EXPECT_EQ(keys->tones()[0].frequency, 60);
}

// ScreenLog keeps the screen at each key wait. Row 24 holds the message, so wait 0 is before any
// key and wait 1 is after Down.
TEST_F(PopupTest, MessagesFollowTheCurrentItem) {
  ScreenLog log;
  log.type({key::DOWN, key::ESC});
  s.setBackend(&log);
  PopupSpec spec;
  spec.items = {"Satu", "Dua"};
  spec.messages = {"Pesan satu", "Pesan dua"};
  POPUP(2, 2, 5, 20, spec);
  s.setBackend(keys);
  ASSERT_GE(log.shown.size(), 2u);
  EXPECT_NE(log.row(0, 24).find("Pesan satu"), std::string::npos);  // shown before the first key
  EXPECT_NE(log.row(1, 24).find("Pesan dua"), std::string::npos);
}
