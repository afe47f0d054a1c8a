/*
 * Draws the main menu screen and runs its keyboard loop. menuLoop paints the status row, the menu
 * bar and the operator box, saves that screen and hands it to SUBMN. SUBMN restores the saved
 * screen before each redraw of the current top menu's group and entry lists, and returns on a
 * choice, a top-menu switch or an exit. The position is kept in the static MenuState from
 * menuState, so after an action the lists reopen where the operator left them. menuLoop then runs
 * the chosen action by name and drops the rights of the screen's operator.
 */
#include "shell/menu.h"

#include <algorithm>
#include <exception>

#include "base/dates.h"
#include "shell/menu_actions.h"
#include "shell/menu_tree.h"
#include "shell/period_values.h"
#include "base/rights_in_force.h"
#include "base/runstate.h"
#include "shell/saver.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/file_error.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::shell {
namespace {

// Pairs of a normal colour and a hot-letter colour, for the bar, a list item and the highlighted
// item.
constexpr const char* kBarColour = "w+/bg";
constexpr const char* kBarHot = "6+/bg";
constexpr const char* kItem = "w+/g";
constexpr const char* kItemHot = "6+/g";
constexpr const char* kHigh = "3+/gr+";
constexpr const char* kHighHot = "7+/gr+";
constexpr int kBarRow = 2, kBarCol = 2;

using base::pad;

std::vector<std::string> titlesOf(const std::vector<MenuGroup>& groups) {
  std::vector<std::string> t;
  for (const auto& g : groups) t.push_back(g.title);
  return t;
}

std::vector<std::string> titlesOf(const std::vector<MenuEntry>& entries) {
  std::vector<std::string> t;
  for (const auto& e : entries) t.push_back(e.title);
  return t;
}

int longest(const std::vector<std::string>& titles) {
  size_t w = 0;
  for (const auto& t : titles) w = std::max(w, t.size());
  return static_cast<int>(w);
}

// Geometry of the lists of one top menu.
struct Lists {
  const TopMenu* menu;
  std::vector<std::string> groups;
  std::vector<int> groupHot;
  int c, w;
};

Lists listsOf(int top) {
  Lists l;
  l.menu = &menuTree()[top];
  l.groups = titlesOf(l.menu->groups);
  l.groupHot = hotLetterPositions(l.groups);
  // HEAD repaints the whole bar as it returns the start columns. With kBarCol 2 and titles of 7
  // and 9 characters the starts are 2, 11 and 22, so the Laporan lists start at column 12.
  l.c = HEAD(kBarRow, kBarCol)[top] + 1;
  l.w = longest(l.groups);
  return l;
}

void drawGroupList(const Lists& l, int highlighted) {
  const int n = static_cast<int>(l.groups.size());
  // The box spans rows 4 to 5+n and columns c-1 to c+w+2, framing items that are w+2 wide on rows
  // 5 to 4+n.
  ui::ISHADOW(4, l.c - 1, 5 + n, l.c + l.w + 2, kItem, true);
  for (int g = 0; g < n; ++g) {
    bool hi = g == highlighted;
    LOKAT1(l.groups[g], hi ? kHigh : kItem, hi ? kHighHot : kItemHot, 5 + g, l.c, l.groupHot[g], l.w);
  }
}

// The entry list of group g (0-based); greyed when it is only a preview.
void drawEntryList(const Lists& l, int g, int highlighted, bool preview) {
  const auto& entries = l.menu->groups[g].entries;
  if (entries.empty()) return;
  auto titles = titlesOf(entries);
  auto hot = hotLetterPositions(titles);
  const int n = static_cast<int>(titles.size()), v = longest(titles);
  // The box top sits one row above group g's item, so the first entry lines up with its group, and
  // the box starts just right of the group box.
  const int top = 4 + g, left = l.c + l.w + 3, bottom = 4 + g + n + 1, right = l.c + l.w + v + 6;
  ui::ISHADOW(top, left, bottom, right, kItem, true);
  for (int e = 0; e < n; ++e) {
    bool hi = !preview && e == highlighted;
    LOKAT1(titles[e], hi ? kHigh : kItem, hi ? kHighHot : kItemHot, 5 + g + e, left + 1, hot[e], v);
  }
  // Repaints the box plus one row and one column beyond it with the shadow attribute, which greys
  // the whole preview.
  if (preview) console::screen().paint(top, left, bottom + 1, right + 1, console::SHADOW_ATTR);
}

bool confirmExit() { return ui::ALERT("Yakin akan keluar dari program ini", {"Ya", "Tidak"}) == 1; }

char letterOf(int k) {
  // Only keys 1 to 255 that upper-case to A-Z count as letters; anything else gives '\0', which
  // HURUF never matches.
  if (k < 1 || k > 255) return '\0';
  char c = static_cast<char>(std::toupper(k));
  return c >= 'A' && c <= 'Z' ? c : '\0';
}

int switchTarget(int k) {
  if (k <= 0) return -1;
  const auto& tree = menuTree();
  // The key is compared modulo 256 with each top menu's switchChar, and the index of the first
  // match is returned.
  for (size_t t = 0; t < tree.size(); ++t)
    if (k % 256 == tree[t].switchChar) return static_cast<int>(t);
  return -1;
}

}  // namespace

MenuState& menuState() {
  // Created on first use and shared by SUBMN and menuLoop for the whole run.
  static MenuState s;
  return s;
}

void LOKAT(std::string_view text, std::string_view colour, std::string_view hotColour, int row, int col, int hotPos) {
  auto& con = console::screen();
  con.write(row, col, text, console::colorAttr(colour));
  // hotPos indexes text, so it must be below text.size(); -1 skips the hot letter.
  if (hotPos >= 0) con.put(row, col + hotPos, static_cast<uint8_t>(text[hotPos]), console::colorAttr(hotColour));
}

void LOKAT1(std::string_view text, std::string_view colour, std::string_view hotColour, int row, int col, int hotPos,
            int width) {
  // The leading blank shifts the hot letter one column right, so position 0 of the title is drawn
  // at position 1.
  LOKAT(" " + pad(text, width + 1), colour, hotColour, row, col, hotPos < 0 ? -1 : hotPos + 1);
}

std::vector<int> HEAD(int row, int col) {
  std::vector<int> cols;
  int c = col;
  for (const auto& t : menuTree()) {
    cols.push_back(c);
    LOKAT(t.title, kBarColour, kBarHot, row, c, static_cast<int>(t.title.find(t.hot)));
    c += static_cast<int>(t.title.size()) + 2;
  }
  return cols;
}

void drawStatusRow() {
  auto& con = console::screen();
  const auto& s = base::state();
  const uint8_t bar = console::colorAttr("w+/b");
  con.fill(0, 0, 0, 79, ' ', bar);
  con.write(0, 0, "Bln Proses : " + base::CBULAN_(s.ZTGPROSES) + " " + std::to_string(s.ZTGPROSES.year), bar);
  std::string dir = lastDirectoryName(s.STP[13]);
  // Centres the directory name on column 40; a 4-character name starts at column 38.
  con.write(0, 40 - static_cast<int>(dir.size()) / 2, dir, console::colorAttr("Gr+/b"));
  con.write(0, 71, base::timeOfDay(), bar);
}

void drawOperatorBox() {
  auto& con = console::screen();
  const auto& s = base::state();
  const uint8_t light = console::colorAttr("w/bg"), dark = console::colorAttr("n/bg");
  con.fill(4, 47, 9, 78, ' ', light);
  con.put(4, 47, 218, light);
  con.fill(4, 48, 4, 77, 196, light);
  con.fill(5, 47, 8, 47, 179, light);
  con.put(4, 78, 191, dark);
  con.fill(5, 78, 8, 78, 179, dark);
  con.put(9, 47, 192, dark);
  con.fill(9, 48, 9, 77, 196, dark);
  con.put(9, 78, 217, dark);
  const uint8_t text = console::colorAttr("bg+/bg");
  con.write(5, 48, "Hari    : " + base::CHARI_(), text);
  con.write(6, 48, "Tanggal : " + base::DTOC(base::today()), text);
  con.write(7, 48, "Nik     : " + s.MNIK, text);
  con.write(8, 48, "Nama    : " + s.MNAMAK, text);
}

MenuChoice SUBMN(const console::Region& background) {
  auto& con = console::screen();
  auto& m = menuState();
  const auto& tree = menuTree();
  Lists l = listsOf(m.top);
  const int nGroups = static_cast<int>(l.groups.size());
  auto groupHotLetters = hotLetters(l.groups);
  int idle = 0;
  for (;;) {
    // Redraw the lists over the main screen.
    con.restore(background);
    LOKAT(l.menu->title, kHigh, kHighHot, kBarRow, l.c - 1, static_cast<int>(l.menu->title.find(l.menu->hot)));
    drawGroupList(l, m.group);
    const MenuGroup& group = l.menu->groups[m.group];
    // At the group level, the entries of the highlighted group are shown only as a greyed preview.
    drawEntryList(l, m.group, m.entry, !m.secondLevel);
    con.showCursor(false);
    // The clock is written after the redraw, or the saved screen would
    // bring back the time it was saved with.
    con.write(0, 71, base::timeOfDay(), console::colorAttr("w+/b"));

    int k = con.waitKey(1.0);
    if (k == key::NONE) {
      // Each empty wait counts. After more than NMENIT*60 of them the saver runs and counting
      // restarts, so with NMENIT 5 it runs on the 301st.
      if (++idle > base::state().NMENIT * 60) {
        SAVER(base::state().CSAVER);
        idle = 0;
      }
      continue;
    }
    idle = 0;
    const int nEntries = static_cast<int>(group.entries.size());
    const char letter = letterOf(k);
    // At the group level a hot letter selects its group and queues ENTER. On the next pass this
    // opens the group's entries, or returns the group itself when it has none.
    if (!m.secondLevel && letter) {
      if (int g = HURUF(letter, groupHotLetters)) {
        m.group = g - 1;
        m.entry = 0;
        con.pushKey(key::ENTER);
        continue;
      }
    }
    if (m.secondLevel && letter) {
      // At the entry level a hot letter returns that entry at once; an unmatched letter falls
      // through to the checks below.
      if (int e = HURUF(letter, hotLetters(titlesOf(group.entries)))) {
        m.entry = e - 1;
        return {m.group + 1, e};
      }
    }
    // A switch key reopens another top menu at its first group; returning {} lets menuLoop redraw
    // the bar first.
    if (int t = switchTarget(k); t >= 0) {
      m = MenuState{t, false, 0, 0};
      return {};
    }
    switch (k) {
      // Up and down wrap around the list, and a new group starts at its first entry. nEntries is
      // not 0 here, because the entry level is only entered for groups with entries.
      case key::DOWN:
        if (m.secondLevel)
          m.entry = (m.entry + 1) % nEntries;
        else
          m.group = (m.group + 1) % nGroups, m.entry = 0;
        break;
      case key::UP:
        if (m.secondLevel)
          m.entry = (m.entry + nEntries - 1) % nEntries;
        else
          m.group = (m.group + nGroups - 1) % nGroups, m.entry = 0;
        break;
      case key::RIGHT:
      case key::LEFT:
        if (!m.secondLevel) {
          int n = static_cast<int>(tree.size());
          // Only at the group level do left and right move along the bar, and they wrap: with
          // three top menus, LEFT from 0 gives (0 + 2) % 3 = 2.
          m = MenuState{(m.top + (k == key::RIGHT ? 1 : n - 1)) % n, false, 0, 0};
          return {};
        }
        break;
      case key::ENTER:
        // A group without entries comes back as {g, g}; menuLoop then runs the group's own action
        // and ignores the entry.
        if (!group.hasEntries()) return {m.group + 1, m.group + 1};
        if (!m.secondLevel) {
          m.secondLevel = true;
          m.entry = 0;
        } else {
          return {m.group + 1, m.entry + 1};
        }
        break;
      case key::ESC:
        // Escape steps back from entries to groups; only at the group level does it ask before
        // leaving.
        if (m.secondLevel) {
          m.secondLevel = false;
        } else if (confirmExit()) {
          return {0, 0, true};
        }
        break;
      default:
        break;
    }
  }
}

void menuLoop(const std::function<void(std::string_view)>& run) {
  auto& con = console::screen();
  auto& m = menuState();
  console::Region mainScreen;
  for (;;) {
    con.restore(mainScreen);
    drawStatusRow();
    HEAD(kBarRow, kBarCol);
    drawOperatorBox();
    // SUBMN restores this copy before each of its redraws, so moving through the lists leaves no
    // trace of earlier boxes.
    mainScreen = con.saveScreen();
    const int top = m.top;
    MenuChoice choice = SUBMN(mainScreen);
    if (choice.exit) {
      con.setColor("");
      con.clearScreen();
      con.setCursor(0, 0);
      store::db().closeAll();
      return;
    }
    if (m.top != top) m.group = 0;
    con.setColor("w+/5");
    con.showCursor(true);
    if (choice.group != 0) {
      const MenuGroup& g = menuTree()[m.top].groups[choice.group - 1];
      // MenuChoice indexes are 1-based. A group with entries runs the chosen entry's action;
      // otherwise the group runs its own.
      const std::string& action = g.hasEntries() ? g.entries[choice.entry - 1].action : g.action;
      // A file error that no screen caught ends the screen, not the program.
      try {
        if (run)
          run(action);
        else
          runMenuAction(action);
      } catch (const std::exception& e) {
        store::db().closeAll();
        ui::showFileError(e);
      }
      // The rights of whoever signed in at that screen end with it.
      base::screenOperator().reset();
    }
    con.showCursor(false);
  }
}

}  // namespace bjadi::shell
