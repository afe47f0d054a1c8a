// The main menu on the headless console: keys in, actions run out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/dates.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "shell/menu.h"
#include "base/runstate.h"

using namespace bjadi;

namespace {

class Menu : public ::testing::Test {
 protected:
  void SetUp() override {
    script = &console::useHeadless();
    shell::menuState() = shell::MenuState{};
    base::state() = base::RunState{};
    base::state().NMENIT = 1;
    base::setToday(Date{2026, 12, 10});
  }
  void TearDown() override { base::setToday({}); }
  // Runs the menu until the exit question is confirmed; returns the actions run.
  std::vector<std::string> run(std::initializer_list<int> keys) {
    script->type(keys);
    std::vector<std::string> ran;
    shell::menuLoop([&](std::string_view a) { ran.emplace_back(a); });
    return ran;
  }
  console::Headless* script = nullptr;
};

const int ESC = key::ESC, ENTER = key::ENTER, DOWN = key::DOWN, UP = key::UP, RIGHT = key::RIGHT,
          LEFT = key::LEFT;

}  // namespace

TEST_F(Menu, HotLettersOfGroupsAndEntries) {
  // Laporan, "Lap pengiriman": d, r, J, a, E; D42/D43 have none.
  auto ran = run({RIGHT, 'l', 'd', 'r', 'J', 'a', 'E', '4', ESC, ESC, ENTER});
  EXPECT_EQ(ran, (std::vector<std::string>{"D4", "RKRCB", "JKRCB", "RTCB", "EVKR"}));
}

TEST_F(Menu, ReturnsToTheSameEntryAfterAnAction) {
  // Input, MUTASI ("u"), "Mutasi Keluar Gudang" ("u"), then Enter again runs the same entry.
  auto ran = run({'u', 'u', ENTER, DOWN, ENTER, ESC, ESC, ENTER});
  EXPECT_EQ(ran, (std::vector<std::string>{"MTSAG1", "MTSAG1", "MTSAG2"}));
}

TEST_F(Menu, AltSwitchFromTheSecondLevelAndWrapping) {
  auto ran = run({ENTER, key::ALT_L, ENTER, ENTER,            // Laporan, first group, first entry
                  key::ALT_M, UP, ENTER,                      // wraps to the last group
                  RIGHT, UP, ENTER, UP, ENTER,                // Input: last group, its last entry
                  LEFT, DOWN, ENTER,                          // ignored on the second level
                  ESC, LEFT, LEFT, LEFT, DOWN, DOWN, ENTER,   // Input -> Maint -> Lap -> Input
                  ESC, ENTER});
  EXPECT_EQ(ran, (std::vector<std::string>{"KS", "SETMGRN", "DSJBCT", "BATAL", "CTKFRM"}));
}

TEST_F(Menu, SwitchingCharactersAndGroupsWithoutEntries) {
  // "2" switches like Alt+M; "a" there is "Ganti Directory"; "&" like Alt+L.
  auto ran = run({'2', 'a', '&', 'r', ESC, ENTER});
  EXPECT_EQ(ran, (std::vector<std::string>{"GANTIDIR", "KRMCB"}));
}

TEST_F(Menu, ExitQuestionTidakStaysInTheMenu) {
  auto ran = run({ESC, RIGHT, ENTER, 'h', 'r', ESC, ESC, 'y'});  // "Tidak", then "Ya"
  EXPECT_EQ(ran, (std::vector<std::string>{"RHP"}));
  EXPECT_EQ(console::screen().row(), 0);
}
