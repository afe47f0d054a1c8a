// The main menu as data: three top menus, their groups and entries, and the
// action each entry runs. Actions are named by the routine and its fixed
// arguments as text (for example "NEWLHP(\"LHP\")"); the action table
// (menu_actions.h) maps each name to the code that runs it.
#pragma once

#include <string>
#include <vector>

namespace bjadi::shell {

struct MenuEntry {
  std::string title;
  std::string action;
};

struct MenuGroup {
  std::string title;
  std::vector<MenuEntry> entries;  // empty: the group runs `action` itself
  std::string action;
  bool hasEntries() const { return !entries.empty(); }
};

struct TopMenu {
  std::string title;  // with its leading and trailing blank
  char hot;           // "I", "L", "M"
  int switchChar;     // Alt+I, Alt+L, Alt+M modulo 256: 23, 38, 50
  std::vector<MenuGroup> groups;
};

const std::vector<TopMenu>& menuTree();

// Hot letters of a list, computed as the list is drawn: for each title in
// order, the first letter A-Z (either case) not yet taken by an earlier
// title (compared in upper case). Returns, per title, the position of the
// hot letter in the title, or -1 when it has none.
std::vector<int> hotLetterPositions(const std::vector<std::string>& titles);
// The upper-cased hot letter of each title ('\0' for none).
std::vector<char> hotLetters(const std::vector<std::string>& titles);
// HURUF: 1-based position of the letter among the letters, 0 when absent.
int HURUF(char letter, const std::vector<char>& letters);

}  // namespace bjadi::shell
