#include "ui/bantuan.h"

#include <algorithm>

#include "platform/console/console.h"
#include "ui/draw.h"

namespace bjadi::ui {
namespace {

using console::screen;

dbf::Session* gSession = nullptr;

// The open pick list, for its key handler.
struct Browse {
  dbf::Area* area = nullptr;
  int searchRow = 0, searchCol = 0;
  std::string search;
  bool moved = false;  // the search moved the record pointer
};
std::vector<Browse*>& openLists() {
  static std::vector<Browse*> s;
  return s;
}

std::string fieldText(dbf::Area& area, const std::string& name) {
  int i = area.fieldIndex(name);
  if (i < 0) return {};
  char type = area.fields()[size_t(i)].type;
  if (type == 'D') return dateText(area.date(name));
  if (type == 'L') return area.logical(name) ? "T" : "F";
  return area.str(name);
}

Value fieldValue(dbf::Area& area, const std::string& name) {
  int i = area.fieldIndex(name);
  if (i < 0) return std::string{};
  switch (area.fields()[size_t(i)].type) {
    case 'N': return area.num(name);
    case 'D': return area.date(name);
    case 'L': return area.logical(name);
    default: return area.str(name);
  }
}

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

int EDITFUNC(int mode, int) {
  if (openLists().empty()) return 0;
  Browse& b = *openLists().back();
  auto& s = screen();
  s.write(b.searchRow, b.searchCol, "Dicari :" + std::string(b.search.size(), ' '), s.standard());
  int result = 1;
  if (mode != 0) {
    int k = s.lastKey();
    if (k == key::ENTER || k == key::ESC) {
      result = 0;
    } else if (k >= 32 && k <= 126) {
      b.search += char(k);
      b.area->seek(upper(b.search));
      b.moved = true;
    } else if (k == key::BS) {
      if (!b.search.empty()) b.search.pop_back();
      b.area->seek(upper(b.search));
      b.moved = true;
    }
  }
  s.write(b.searchRow, b.searchCol, "Dicari :" + upper(b.search), s.standard());
  return result;
}

Value BANTUAN(dbf::Area& area, int top, int left, int bottom, int right, const std::vector<BantuanColumn>& columns,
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

  if (!area.seek(b.search)) area.goBottom();

  std::vector<int> widths;
  for (size_t i = 0; i < columns.size(); ++i) {
    std::string h = i < headings.size() ? headings[i] : columns[i].heading;
    int w = columns[i].field.empty() ? int(columns[i].text(area).size()) : fieldWidth(area, columns[i].field);
    widths.push_back(std::max(int(h.size()), w));
  }
  const int headRow = top, dataTop = top + 2, height = std::max(1, bottom - dataTop + 1);
  const console::ColorSet set = s.colors();
  int rowPos = 1;
  int colPos = 1;

  // The record on the first data row: from the current one, rowPos-1 back.
  auto reframe = [&]() -> uint32_t {
    uint32_t cur = area.recno();
    int back = 0;
    while (back < rowPos - 1) {
      area.skip(-1);
      if (area.bof()) break;
      ++back;
    }
    uint32_t topRec = area.recno();
    if (area.bof() && back == 0) topRec = cur;
    rowPos = back + 1;
    area.go(cur);
    return topRec;
  };
  auto draw = [&] {
    uint32_t cur = area.recno();
    bool curEof = area.eof();
    uint32_t topRec = reframe();
    // headings
    s.fill(headRow, left, headRow, right, ' ', set[console::STANDARD]);
    int x = left;
    for (size_t i = 0; i < columns.size() && x <= right; ++i) {
      std::string h = i < headings.size() ? headings[i] : columns[i].heading;
      h.resize(size_t(widths[i]), ' ');
      s.write(headRow, x, h.substr(0, size_t(std::max(0, right - x + 1))), set[console::STANDARD]);
      x += widths[i] + 1;
    }
    s.fill(headRow + 1, left, headRow + 1, right, 196, set[console::STANDARD]);
    area.go(topRec);
    if (curEof && rowPos == 1) area.go(cur);
    for (int line = 1; line <= height; ++line) {
      int r = dataTop + line - 1;
      bool isCurrent = line == rowPos;
      uint8_t a = isCurrent ? set[console::ENHANCED] : set[console::STANDARD];
      s.fill(r, left, r, right, ' ', set[console::STANDARD]);
      if (!area.eof()) {
        int cx = left;
        for (size_t i = 0; i < columns.size() && cx <= right; ++i) {
          std::string t = columns[i].text(area);
          t.resize(size_t(widths[i]), ' ');
          s.write(r, cx, t.substr(0, size_t(std::max(0, right - cx + 1))), a);
          cx += widths[i] + 1;
        }
        area.skip(1);
      } else if (isCurrent) {
        s.fill(r, left, r, right, ' ', a);
      }
    }
    area.go(cur);
  };

  for (;;) {
    draw();
    EDITFUNC(0, colPos);
    int k = s.waitKey(0);
    bool handled = true;
    switch (k) {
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
      case key::HOME: colPos = 1; break;
      case key::END: colPos = int(columns.size()); break;
      case key::LEFT: colPos = std::max(1, colPos - 1); break;
      case key::RIGHT: colPos = std::min(int(columns.size()), colPos + 1); break;
      default: handled = false;
    }
    if (handled) continue;
    b.moved = false;
    if (EDITFUNC(3, colPos) == 0) break;
  }

  Value result = std::string{};
  int rc = std::clamp(resultColumn, 1, std::max(1, int(columns.size())));
  if (!columns.empty()) {
    const BantuanColumn& col = columns[size_t(rc - 1)];
    result = col.field.empty() ? Value(col.text(area)) : fieldValue(area, col.field);
  }
  openLists().pop_back();
  s.setColor(colourBefore);
  s.restore(under);
  s.showCursor(true);
  return result;
}

Value BANTUAN(int top, int left, int bottom, int right, const std::vector<BantuanColumn>& columns,
              const std::vector<std::string>& headings, int width, int resultColumn, std::string_view start,
              std::string_view colour) {
  if (!gSession || !gSession->hasCurrent()) return std::string{};
  return BANTUAN(gSession->current(), top, left, bottom, right, columns, headings, width, resultColumn, start, colour);
}

}  // namespace bjadi::ui
