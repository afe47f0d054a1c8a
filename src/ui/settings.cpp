/*
 * Keeps a stack of console states so that nested pop-ups and their actions can each put the screen
 * back. SAVESETTING pushes the cursor position and visibility, the colour and a saved screen;
 * RESTSETTING pops the latest entry and applies it, screen first.
 */
#include "ui/settings.h"

#include <string>
#include <vector>

#include "platform/console/console.h"

namespace bjadi::ui {
namespace {

struct Saved {
  int row, col;
  bool cursor;
  std::string colour;
  console::Region screen;
};

std::vector<Saved>& stack() {
  static std::vector<Saved> s;
  return s;
}

}  // namespace

void SAVESETTING() {
  auto& s = console::screen();
  stack().push_back({s.row(), s.col(), s.cursorVisible(), s.color(), s.saveScreen()});
}

void RESTSETTING() {
  if (stack().empty()) return;
  Saved saved = std::move(stack().back());
  stack().pop_back();
  auto& s = console::screen();
  s.restore(saved.screen);
  s.setColor(saved.colour);
  s.setCursor(saved.row, saved.col);
  s.showCursor(saved.cursor);
}

int savedSettingsDepth() { return int(stack().size()); }

}  // namespace bjadi::ui
