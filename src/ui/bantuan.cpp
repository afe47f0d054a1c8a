/*
 * Shows a pick list over a table area in a shadowed box and returns one column's value from the
 * record the operator stops on. BANTUAN draws rows from the current record with the highlighted
 * row's position kept in rowPos, and moves through the records with arrow and page keys. Every
 * other key goes to EDITFUNC, which grows or shrinks an incremental search string, seeks its
 * upper-case form and ends the list on Enter or Esc. Open lists are kept on a stack so EDITFUNC
 * serves the innermost one, and the overload without an area uses the current area of the session
 * set by setSession.
 */
#include "ui/bantuan.h"

#include <algorithm>

#include "platform/console/console.h"
#include "ui/column_layout.h"
#include "ui/draw.h"

namespace bjadi::ui {
namespace {

using console::screen;

// Stays null until setSession is called; while null the area-less BANTUAN returns "".
dbf::Session* gSession = nullptr;

// The open pick list, for its key handler.
struct Browse {
  dbf::Area* area = nullptr;
  int searchRow = 0, searchCol = 0;
  std::string search;
  bool moved = false;  // the search moved the record pointer
};
// BANTUAN pushes its local Browse here and pops it before returning, so the back entry is always
// the innermost open list.
std::vector<Browse*>& openLists() {
  static std::vector<Browse*> s;
  return s;
}

// Dates come as dateText and logicals as "T" or "F"; an unknown field gives "".
std::string fieldText(dbf::Area& area, const std::string& name) {
  int i = area.fieldIndex(name);
  if (i < 0) return {};
  char type = area.fields()[size_t(i)].type;
  if (type == 'D') return base::dateText(area.date(name));
  if (type == 'L') return area.logical(name) ? "T" : "F";
  return area.str(name);
}

base::Value fieldValue(dbf::Area& area, const std::string& name) {
  int i = area.fieldIndex(name);
  if (i < 0) return std::string{};
  switch (area.fields()[size_t(i)].type) {
    case 'N': return area.num(name);
    case 'D': return area.date(name);
    case 'L': return area.logical(name);
    default: return area.str(name);
  }
}

// Dates and memos take 10 columns and logicals 1; other fields use their stored width, and an
// unknown field gives 0.
int fieldWidth(dbf::Area& area, const std::string& name) {
  int i = area.fieldIndex(name);
  if (i < 0) return 0;
  const auto& f = area.fields()[size_t(i)];
  return f.type == 'D' ? 10 : f.type == 'L' ? 1 : f.type == 'M' ? 10 : int(f.width);
}

}  // namespace

BantuanColumn::BantuanColumn(std::string fieldName) : heading(fieldName), field(fieldName) {
  std::string name = field;
  text = [name](dbf::Area& a) { return fieldText(a, name); };
}

void setSession(dbf::Session* s) { gSession = s; }
dbf::Session* session() { return gSession; }

// Mode 0 only redraws the prompt and returns 1; any other mode also handles the last key,
// returning 0 for Enter or Esc, which ends the list.
int EDITFUNC(int mode, int) {
  if (openLists().empty()) return 0;
  Browse& b = *openLists().back();
  auto& s = screen();
  // The old text is blanked first so a shorter string after backspace leaves no stray letters.
  s.write(b.searchRow, b.searchCol, "Dicari :" + std::string(b.search.size(), ' '), s.standard());
  int result = 1;
  if (mode != 0) {
    int k = s.lastKey();
    if (k == key::ENTER || k == key::ESC) {
      result = 0;
    } else if (k >= 32 && k <= 126) {
      b.search += char(k);
      // The string keeps the letters as typed but is sought and shown in upper case: "ab" seeks
      // "AB".
      b.area->seek(base::upper(b.search));
      b.moved = true;
    } else if (k == key::BS) {
      if (!b.search.empty()) b.search.pop_back();
      b.area->seek(base::upper(b.search));
      b.moved = true;
    }
  }
  s.write(b.searchRow, b.searchCol, "Dicari :" + base::upper(b.search), s.standard());
  return result;
}

base::Value BANTUAN(dbf::Area& area, int top, int left, int bottom, int right, const std::vector<BantuanColumn>& columns,
              const std::vector<std::string>& headings, int, int resultColumn, std::string_view start,
              std::string_view colour) {
  auto& s = screen();
  std::string colourBefore = s.color();
  console::Region under = s.saveScreen();
  Browse b;
  b.area = &area;
  b.searchRow = bottom + 1;
  b.searchCol = left;
  b.search = std::string(start);
  ISHADOW(top - 1, left - 1, bottom + 2, right + 2, colour, true, false, false);
  openLists().push_back(&b);
  s.showCursor(false);

  // A start key that is not found leaves the pointer on the last record.
  if (!area.seek(b.search)) area.goBottom();

  std::vector<int> widths;
  std::vector<std::string> heads;
  for (size_t i = 0; i < columns.size(); ++i) {
    heads.push_back(i < headings.size() ? headings[i] : columns[i].heading);
    int w = columns[i].field.empty() ? int(columns[i].text(area).size()) : fieldWidth(area, columns[i].field);
    // A column is as wide as its heading or its field, whichever is wider, and at least 1.
    widths.push_back(std::max({int(heads.back().size()), w, 1}));
  }
  const int headRow = top, dataTop = top + 2, height = std::max(1, bottom - dataTop + 1);
  const console::ColorSet set = s.colors();
  int rowPos = 1;
  int colPos = 1;
  // Columns wider than the box scroll sideways with the current column.
  ColumnLayout layout = layColumns(widths, 0, left, right, 1, colPos);
  auto setColumn = [&](int col, int firstScroll) {
    colPos = std::clamp(col, 1, std::max(1, int(columns.size())));
    layout = layColumns(widths, 0, left, right, firstScroll, colPos);
  };
  auto pan = [&](int step) { layout = panColumns(layout, widths, 0, left, right, step, colPos); };

  // The record on the first data row: from the current one, rowPos-1 back.
  auto reframe = [&]() -> uint32_t {
    // Steps back at most rowPos-1 records; reaching the top sooner lowers rowPos, so with rowPos 5
    // but two records above it becomes 3.
    uint32_t cur = area.recno();
    int back = 0;
    while (back < rowPos - 1) {
      area.skip(-1);
      if (area.bof()) break;
      ++back;
    }
    uint32_t topRec = area.recno();
    // Already at the top with nothing above, the current record is the first row.
    if (area.bof() && back == 0) topRec = cur;
    rowPos = back + 1;
    area.go(cur);
    return topRec;
  };
  // The current cell is highlighted; the rest of the list is in the standard colour.
  auto draw = [&] {
    uint32_t cur = area.recno();
    bool curEof = area.eof();
    uint32_t topRec = reframe();
    const uint8_t plain = set[console::STANDARD], lit = set[console::ENHANCED];
    s.fill(headRow, left, headRow, right, ' ', plain);
    for (size_t i = 0; i < layout.columns.size(); ++i) {
      int c = layout.columns[i];
      s.write(headRow, layout.xs[i], fitColumn(heads[size_t(c - 1)], widths[size_t(c - 1)], layout.xs[i], right), plain);
    }
    s.fill(headRow + 1, left, headRow + 1, right, 196, plain);
    area.go(topRec);
    // When the pointer is past the end on the first row, drawing starts from there so that row
    // shows blank.
    if (curEof && rowPos == 1) area.go(cur);
    for (int line = 1; line <= height; ++line) {
      int r = dataTop + line - 1;
      s.fill(r, left, r, right, ' ', plain);
      bool past = area.eof();
      // Rows past the last record stay blank, except the cursor's row, which is drawn blank with
      // its highlight.
      if (past && line != rowPos) continue;
      for (size_t i = 0; i < layout.columns.size(); ++i) {
        int c = layout.columns[i];
        std::string t = past ? std::string() : columns[size_t(c - 1)].text(area);
        t = fitColumn(std::move(t), widths[size_t(c - 1)], layout.xs[i], right);
        s.write(r, layout.xs[i], t, line == rowPos && c == colPos ? lit : plain);
      }
      if (!past) area.skip(1);
    }
    area.go(cur);
  };

  for (;;) {
    draw();
    EDITFUNC(0, colPos);
    int k = s.waitKey(0);
    bool handled = true;
    switch (k) {
      // At the last record the pointer returns to it; otherwise the highlight moves down until the
      // bottom row, after which the list scrolls.
      case key::DOWN:
        area.skip(1);
        if (area.eof()) area.skip(-1);
        else if (rowPos < height) ++rowPos;
        break;
      case key::UP:
        area.skip(-1);
        if (area.bof()) area.goTop();
        else if (rowPos > 1) --rowPos;
        break;
      case key::PGDN:
        // Skipping past the end lands on the last record on the bottom row, and reframe raises the
        // row if fewer records lie above.
        area.skip(height);
        if (area.eof()) {
          area.goBottom();
          rowPos = height;
        }
        break;
      case key::PGUP:
        area.skip(-height);
        if (area.bof()) {
          area.goTop();
          rowPos = 1;
        }
        break;
      case key::CTRL_PGUP: area.goTop(); rowPos = 1; break;
      case key::CTRL_PGDN: area.goBottom(); rowPos = height; break;
      case key::HOME: setColumn(1, 1); break;
      case key::END: setColumn(int(columns.size()), layout.firstScroll); break;
      case key::LEFT: setColumn(colPos - 1, layout.firstScroll); break;
      case key::RIGHT: setColumn(colPos + 1, layout.firstScroll); break;
      case key::CTRL_LEFT: pan(-1); break;
      case key::CTRL_RIGHT: pan(1); break;
      default: handled = false;
    }
    // Movement keys never reach EDITFUNC; the rest go to it in mode 3 and a 0 ends the loop.
    if (handled) continue;
    b.moved = false;
    if (EDITFUNC(3, colPos) == 0) break;
  }

  base::Value result = std::string{};
  // The result column is clamped into 1..column count, so 0 selects the first; the value comes
  // from the current record whether the list ended by Enter or Esc.
  int rc = std::clamp(resultColumn, 1, std::max(1, int(columns.size())));
  if (!columns.empty()) {
    const BantuanColumn& col = columns[size_t(rc - 1)];
    result = col.field.empty() ? base::Value(col.text(area)) : fieldValue(area, col.field);
  }
  // The list is popped and the colour, screen and cursor put back before returning, in the reverse
  // of the order they were set up.
  openLists().pop_back();
  s.setColor(colourBefore);
  s.restore(under);
  s.showCursor(true);
  return result;
}

base::Value BANTUAN(int top, int left, int bottom, int right, const std::vector<BantuanColumn>& columns,
              const std::vector<std::string>& headings, int width, int resultColumn, std::string_view start,
              std::string_view colour) {
  if (!gSession || !gSession->hasCurrent()) return std::string{};
  return BANTUAN(gSession->current(), top, left, bottom, right, columns, headings, width, resultColumn, start, colour);
}

}  // namespace bjadi::ui
