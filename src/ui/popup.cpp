/*
 * Runs a framed, scrolling pop-up menu and the key handler that decides what each key does to it.
 * POPUP pushes an Open entry onto a static stack, saves the screen settings, draws the frame and
 * loops on keys. Arrow and page keys move the current item directly, and every other key goes to
 * POPFCS, which reads the top of that stack. Enter runs the item's action between SAVESETTING and
 * RESTSETTING, so an action can open a nested pop-up whose entry sits above its parent's until it
 * closes.
 */
#include "ui/popup.h"

#include <algorithm>
#include <cctype>

#include "platform/console/console.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "ui/settings.h"

namespace bjadi::ui {
namespace {

using console::screen;

// Used when the caller passes an empty colour: the first pair colours frame and items, the second
// the current item, and the fifth unselectable items.
constexpr std::string_view kDefaultColour = "W+/N, N/W,,, W/N";

// The open pop-up, for its key handler.
struct Open {
  const PopupSpec* spec = nullptr;
  // One hot letter per item, from hotLetters, in the case it has in the item; POPFCS compares
  // typed keys with these exactly.
  std::vector<char> hot;
  int current = 1;  // 1-based
};

// A stack rather than one slot, because an item's action can open another pop-up while this one is
// still running.
std::vector<Open>& openPopups() {
  static std::vector<Open> s;
  return s;
}

char firstChar(const std::string& item) {
  size_t i = item.find_first_not_of(' ');
  // Returns 0 for an empty or all-blank item.
  return i == std::string::npos ? 0 : item[i];
}

bool selectable(const PopupSpec& spec, int item) {
  // Items are 1-based: item 0 becomes a huge size_t and counts as unselectable, as does any item
  // past the end of a non-empty mask.
  return spec.selectable.empty() || (size_t(item - 1) < spec.selectable.size() && spec.selectable[size_t(item - 1)]);
}

// The next selectable item from `from` in direction `step`, wrapping; 0 if none.
int nextSelectable(const PopupSpec& spec, int from, int step) {
  int n = int(spec.items.size());
  for (int i = 1; i <= n; ++i) {
    // Adds n before the second modulo so backward steps stay positive; e.g. n=5, from=1, step=-1
    // gives ((0-1)%5+5)%5+1 = 5.
    int item = ((from - 1 + step * i) % n + n) % n + 1;
    if (selectable(spec, item)) return item;
  }
  return 0;
}

}  // namespace

std::vector<char> hotLetters(const std::vector<std::string>& items) {
  std::vector<char> hot;
  for (const auto& item : items) {
    char chosen = ' ';
    for (char c : item) {
      if (c == ' ') continue;
      char u = char(std::toupper(static_cast<unsigned char>(c)));
      // Taken letters are compared upper-cased, so 'S' of "Save" blocks 's' in "save as", which
      // then gets 'a'.
      if (std::none_of(hot.begin(), hot.end(), [&](char h) { return std::toupper(h) == u; })) {
        chosen = c;
        break;
      }
    }
    // Pushed even when nothing is free, so the vector stays aligned with the items.
    hot.push_back(chosen);
  }
  return hot;
}

int POPFCS(int mode, int item, int row) {
  if (openPopups().empty()) return POP_ABORT;
  Open& open = openPopups().back();
  const PopupSpec& spec = *open.spec;
  auto& s = screen();
  // Whatever the mode, each call puts the current item's message on the message row when messages
  // are given.
  if (!spec.messages.empty() && item >= 1 && size_t(item) <= spec.messages.size()) {
    s.clear(console::MESSAGE_ROW, 0, console::MESSAGE_ROW, console::COLS - 1);
    CENTER(console::MESSAGE_ROW, spec.messages[size_t(item - 1)]);
  }
  // Running past either end only beeps; POPUP's move does the wrap itself.
  if (mode == POP_HITTOP || mode == POP_HITBOTTOM) {
    s.tone(60, 0.5);
    return POP_CONT;
  }
  if (mode != POP_EXCEPT) return POP_CONT;
  int k = s.lastKey();
  if (k == key::ESC || k == key::LEFT || k == key::RIGHT) return POP_ABORT;
  if (k == key::ENTER) {
    if (size_t(item - 1) < spec.actions.size() && spec.actions[size_t(item - 1)]) {
      // The whole screen is saved around the action, so whatever it draws is wiped and the menu
      // comes back unchanged.
      SAVESETTING();
      spec.actions[size_t(item - 1)]();
      RESTSETTING();
    }
    return POP_CONT;
  }
  // The key must be a hot letter in the case it has in its item: hot
  // letters are case-blind only when they are chosen.
  if (k > ' ' && k < 256 && std::find(open.hot.begin(), open.hot.end(), char(k)) != open.hot.end()) return POP_GOTO;
  return POP_CONT;
}

// Returns 0 without drawing when there are no items; otherwise loops until POPFCS answers
// POP_ABORT and returns the item current then.
int POPUP(int top, int left, int bottom, int right, const PopupSpec& spec, std::string_view colour) {
  auto& s = screen();
  if (spec.items.empty()) return 0;
  // Pushed before SAVESETTING and popped after RESTSETTING, so the entry exists for every POPFCS
  // call made while this menu runs.
  openPopups().push_back({&spec, hotLetters(spec.items), 1});
  SAVESETTING();
  s.showCursor(false);
  s.setColor(colour.empty() ? kDefaultColour : colour);
  console::ColorSet set = s.colors();
  s.clear(top, left, bottom, right);
  // The frame takes the standard attribute of the set just applied, so the caller's colour string
  // decides its look.
  uint8_t a = set[console::STANDARD];
  s.put(top, left, 218, a);
  s.put(top, right, 191, a);
  s.put(bottom, left, 192, a);
  s.put(bottom, right, 217, a);
  for (int c = left + 1; c < right; ++c) {
    s.put(top, c, 196, a);
    s.put(bottom, c, 196, a);
  }
  for (int r = top + 1; r < bottom; ++r) {
    s.put(r, left, 179, a);
    s.put(r, right, 179, a);
  }
  // Queues key::POPUP; like any key the switch does not handle, it reaches POPFCS in POP_EXCEPT
  // mode.
  s.pushKey(key::POPUP);

  const int n = int(spec.items.size());
  // Inner size of the frame, clamped to at least one row and one column.
  const int height = std::max(1, bottom - top - 1);
  const int width = std::max(1, right - left - 1);
  // From item n, one step forward wraps to item 1, so this finds the first selectable item; item 1
  // is used when none is selectable.
  int current = nextSelectable(spec, n, 1);
  if (current == 0) current = 1;
  int first = 1;  // item on the first line
  auto draw = [&] {
    // Scrolls only as far as needed: with height 5, first 1 and current 8, first becomes 4 and the
    // lines show items 4 to 8.
    if (current < first) first = current;
    if (current >= first + height) first = current - height + 1;
    for (int line = 0; line < height; ++line) {
      int item = first + line;
      std::string text = item <= n ? spec.items[size_t(item - 1)] : "";
      // Pads or cuts each line to the inner width so old text is overwritten; lines past the last
      // item show blanks.
      text.resize(size_t(width), ' ');
      uint8_t attr = item == current      ? set[console::ENHANCED]
                     : !selectable(spec, item) ? set[console::UNSELECTED]
                                               : set[console::STANDARD];
      s.write(top + 1 + line, left + 1, text, attr);
    }
  };
  auto rowOf = [&] { return current - first; };
  auto move = [&](int step) {
    int next = nextSelectable(spec, current, step);
    // A step landing at or behind its start in its direction has wrapped or found only the current
    // item, and POPFCS is told an end was hit.
    bool wrapped = step > 0 ? next <= current : next >= current;
    if (wrapped) POPFCS(step > 0 ? POP_HITBOTTOM : POP_HITTOP, current, rowOf());
    if (next) current = next;
  };

  for (bool done = false; !done;) {
    draw();
    int k = s.waitKey(0);
    switch (k) {
      case key::UP: move(-1); break;
      case key::DOWN: move(1); break;
      case key::HOME:
      case key::CTRL_PGUP:
      // First selectable item, found as at the start.
      case key::PGUP: current = nextSelectable(spec, n, 1); break;
      case key::END:
      case key::CTRL_PGDN:
      // From item 1, one step back wraps to n, giving the last selectable item.
      case key::PGDN: current = nextSelectable(spec, 1, -1); break;
      default: {
        // Draws first so that an action started by Enter saves a screen showing the current item
        // highlighted.
        draw();
        int action = POPFCS(POP_EXCEPT, current, rowOf());
        if (action == POP_ABORT) done = true;
        else if (action == POP_GOTO) {
          char u = upperKey(k);
          for (int i = 1; i <= n; ++i) {
            // Searches from the item after the current one and wraps, so repeated presses cycle
            // through the items sharing a first letter; only the first non-blank character of each
            // item is compared, upper-cased.
            int item = (current - 1 + i) % n + 1;
            if (std::toupper(static_cast<unsigned char>(firstChar(spec.items[size_t(item - 1)]))) == u &&
                selectable(spec, item)) {
              current = item;
              break;
            }
          }
        }
        // Skips the redraw and POP_IDLE call below; the draw at the top of the loop repaints.
        continue;
      }
    }
    draw();
    // The result is ignored; the call refreshes the current item's message.
    POPFCS(POP_IDLE, current, rowOf());
  }
  int result = current;
  RESTSETTING();
  openPopups().pop_back();
  return result;
}

}  // namespace bjadi::ui
