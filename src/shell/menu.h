// The main menu: the bar of three top menus, the group and entry lists,
// the status row with the clock, the operator box and the idle screen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console/console.h"

namespace bjadi::shell {

// Where the menu stands; kept for the whole run (0-based indexes).
struct MenuState {
  int top = 0;
  bool secondLevel = false;
  int group = 0;
  int entry = 0;
};

// What SUBMN returns: {0, 0} when the top menu changed, {g, g} for a group
// without entries, {g, e} for an entry (1-based); `exit` when the operator
// confirmed leaving the program.
struct MenuChoice {
  int group = 0, entry = 0;
  bool exit = false;
};

MenuState& menuState();

// LOKAT: a bar title with its hot letter (position in the text, -1 none).
void LOKAT(std::string_view text, std::string_view colour, std::string_view hotColour, int row, int col, int hotPos);
// LOKAT1: a list item " title" padded to width+1 with its hot letter.
void LOKAT1(std::string_view text, std::string_view colour, std::string_view hotColour, int row, int col,
            int hotPos, int width);
// HEAD: the menu bar on `row` from `col`; returns the start column of each title.
std::vector<int> HEAD(int row, int col);
// Row 0 and the operator box.
void drawStatusRow();
void drawOperatorBox();

// The lists of the current top menu until something is chosen. `background`
// is the saved main screen.
MenuChoice SUBMN(const console::Region& background);

// The menu loop: runs until the operator confirms the exit question.
// `run` runs an action by name (the action table by default).
void menuLoop(const std::function<void(std::string_view)>& run = {});

}  // namespace bjadi::shell
