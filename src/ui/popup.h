// Pop-up menus: a framed vertical list with hot letters; Enter runs the
// item's action with the screen saved around it and the menu stays open.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bjadi::ui {

struct PopupSpec {
  std::vector<std::string> items;
  // Which items can be chosen; empty = all.
  std::vector<bool> selectable;
  // One action per item (may be empty functions), or none at all.
  std::vector<std::function<void()>> actions;
  // One text per item shown centred on row 24 while it is current, or none.
  std::vector<std::string> messages;
};

// Shows the menu in the rectangle (items inside the frame) until Esc, Left
// or Right closes it. A hot letter typed in the case it has in its item
// moves to the next item beginning with it; screen, colour and cursor come back as they were.
// colour defaults to "W+/N, N/W,,, W/N" (items, highlighted item, ...,
// unselectable items). Returns the item current when it closed (1-based).
int POPUP(int top, int left, int bottom, int right, const PopupSpec& spec, std::string_view colour = {});

// The key handler of the open pop-up (modes as a list reports them).
enum PopMode { POP_IDLE = 0, POP_HITTOP = 1, POP_HITBOTTOM = 2, POP_EXCEPT = 3 };
enum PopAction { POP_ABORT = 0, POP_SELECT = 1, POP_CONT = 2, POP_GOTO = 3 };
int POPFCS(int mode, int item, int row);

// Hot letters of a list of items: per item the first character (leading
// blanks skipped) not already taken by an earlier item, compared without
// regard to case; ' ' when an item has none left.
std::vector<char> hotLetters(const std::vector<std::string>& items);

}  // namespace bjadi::ui
