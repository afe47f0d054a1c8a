/*
 * Collects cell values, style operations, merges and column widths in memory and writes them in
 * one pass with libxlsxwriter on save. Style setters only append Ops. styleAt recomputes a cell's
 * style by starting from the sheet font and applying every op whose range covers the cell in
 * insertion order, so later calls win. save makes one lxw_format per distinct Style through a map
 * keyed by Style, sets widths and whole-column formats, writes every cell that has a value or a
 * style, and then the merges. Public setters take 1-based positions; storage is 0-based.
 */
#include "platform/sheet/workbook.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <tuple>

#include "platform/console/cp437.h"
#include "platform/sheet/palette.h"

namespace bjadi::sheet {

// The comparison is lexicographic over every field so Style can key a std::map; a field left out
// here would let different styles share one format.
bool Workbook::Style::operator<(const Style& o) const {
  return std::tie(fontName, fontSize, bold, fontColor, fillColor, hAlign, vAlign, border, numFormat) <
         std::tie(o.fontName, o.fontSize, o.bold, o.fontColor, o.fillColor, o.hAlign, o.vAlign, o.border,
                  o.numFormat);
}

Workbook::Workbook() = default;

Range Workbook::range(std::string_view a1) {
  auto r = parseRange(a1);
  // Any text parseRange rejects throws invalid_argument.
  if (!r) throw std::invalid_argument("not a cell address: " + std::string(a1));
  return *r;
}

void Workbook::setSheetFont(std::string name, double size) {
  fontName_ = std::move(name);
  fontSize_ = size;
}

void Workbook::setValue(int row, int col, Value value) {
  // Coordinates are 1-based here and stored 0-based, so (1, 1) is kept at {0, 0}.
  if (row < 1 || col < 1 || row - 1 > kMaxRow || col - 1 > kMaxCol)
    throw std::invalid_argument("cell outside the sheet");
  cells_[{row - 1, col - 1}] = std::move(value);
}

void Workbook::setText(int row, int col, std::string_view text) {
  // Printable ASCII is stored unchanged; any other byte converts the whole text from code page
  // 437.
  bool plain = std::all_of(text.begin(), text.end(), [](char c) {
    auto b = static_cast<unsigned char>(c);
    return b >= 0x20 && b < 0x7F;
  });
  setValue(row, col, plain ? std::string(text) : console::cp437ToUtf8(text));
}
void Workbook::setNumber(int row, int col, double value) { setValue(row, col, value); }
void Workbook::setDate(int row, int col, const Date& date) {
  // An empty Date stores an empty Value, which save writes as a blank cell.
  setValue(row, col, date.empty() ? Value{} : Value{date});
}
// Cells fill consecutive columns from col, each sent to the setter of the alternative it holds.
void Workbook::setRow(int row, int col, std::initializer_list<Cell> cells) {
  for (const Cell& c : cells) {
    if (const auto* text = std::get_if<std::string_view>(&c.value)) setText(row, col, *text);
    else if (const auto* number = std::get_if<double>(&c.value)) setNumber(row, col, *number);
    else setDate(row, col, std::get<Date>(c.value));
    ++col;
  }
}
void Workbook::setText(std::string_view cell, std::string_view text) {
  Range r = range(cell);
  // Only the top-left cell of the address is used, so "B3:D4" sets B3.
  setText(r.row1 + 1, r.col1 + 1, text);
}
void Workbook::setNumber(std::string_view cell, double value) {
  Range r = range(cell);
  setNumber(r.row1 + 1, r.col1 + 1, value);
}
void Workbook::setDate(std::string_view cell, const Date& date) {
  Range r = range(cell);
  setDate(r.row1 + 1, r.col1 + 1, date);
}

void Workbook::addOp(std::string_view a1, Prop prop, double number, std::string text) {
  // Ops are only recorded here; nothing is applied until styleAt or save.
  ops_.push_back({range(a1), prop, number, std::move(text)});
}
void Workbook::merge(std::string_view a1) { merges_.push_back(range(a1)); }
void Workbook::setBold(std::string_view r, bool bold) { addOp(r, Prop::Bold, bold ? 1 : 0); }
void Workbook::setFontSize(std::string_view r, double size) { addOp(r, Prop::FontSize, size); }
void Workbook::setFontColorIndex(std::string_view r, int i) { addOp(r, Prop::FontColor, i); }
void Workbook::setFillColorIndex(std::string_view r, int i) { addOp(r, Prop::FillColor, i); }
void Workbook::setHorizontalAlignment(std::string_view r, int code) { addOp(r, Prop::HAlign, code); }
void Workbook::setVerticalAlignment(std::string_view r, int code) { addOp(r, Prop::VAlign, code); }
void Workbook::setBorderWeight(std::string_view r, int weight) { addOp(r, Prop::Border, weight); }
void Workbook::setNumberFormat(std::string_view r, std::string format) {
  addOp(r, Prop::NumFormat, 0, std::move(format));
}
void Workbook::setColumnWidth(std::string_view a1, double width) {
  Range r = range(a1);
  // Every column of the range gets the width, so "A:C" sets columns 0 to 2.
  for (int c = r.col1; c <= r.col2; ++c) widths_[c] = width;
}
void Workbook::autoFit(std::string_view a1) {
  Range r = range(a1);
  // A width of -1 marks the column for auto-fit in save.
  for (int c = r.col1; c <= r.col2; ++c) widths_[c] = -1;
}

// Numeric properties travel in number: Bold tests it against zero, and colours, alignment and
// border are truncated to int. NumFormat uses text.
void Workbook::apply(Style& s, const Op& op) {
  switch (op.prop) {
    case Prop::Bold: s.bold = op.number != 0; break;
    case Prop::FontSize: s.fontSize = op.number; break;
    case Prop::FontColor: s.fontColor = static_cast<int>(op.number); break;
    case Prop::FillColor: s.fillColor = static_cast<int>(op.number); break;
    case Prop::HAlign: s.hAlign = static_cast<int>(op.number); break;
    case Prop::VAlign: s.vAlign = static_cast<int>(op.number); break;
    case Prop::Border: s.border = static_cast<int>(op.number); break;
    case Prop::NumFormat: s.numFormat = op.text; break;
  }
}

Workbook::Style Workbook::styleAt(int row, int col) const {
  Style s;
  s.fontName = fontName_;
  s.fontSize = fontSize_;
  // Every op is checked for every cell, so the cost grows with the number of ops.
  for (const Op& op : ops_)
    if (op.range.contains(row, col)) apply(s, op);
  return s;
}

namespace {

// Text as the number format would roughly show it; only its length matters.
std::string formatNumber(double v, const std::string& fmt) {
  // A format containing "0.00" gives 2 decimals, an empty format gives %.10g general output, and
  // any other format gives 0 decimals.
  int decimals = fmt.find("0.00") != std::string::npos ? 2 : (fmt.empty() ? -1 : 0);
  char buf[64];
  if (decimals < 0) {
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
  }
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
  std::string s = buf;
  if (fmt.find("#,##") != std::string::npos) {
    size_t dot = s.find('.');
    // A comma goes every three digits counting back from the integer end, e.g. "1234567.00" has
    // its dot at 7, gets inserts at 4 and 1, and becomes "1,234,567.00".
    for (long i = static_cast<long>(dot == std::string::npos ? s.size() : dot) - 3; i > 0; i -= 3)
      s.insert(static_cast<size_t>(i), ",");
  }
  bool parens = fmt.find('(') != std::string::npos;
  // Negative values get parentheses when the format has one, else a minus; non-negative values
  // gain a trailing blank when the format contains "_)".
  if (v < 0) s = parens ? "(" + s + ")" : "-" + s;
  else if (fmt.find("_)") != std::string::npos) s += " ";
  return s;
}

size_t utf8Length(const std::string& s) {
  // Only bytes that are not UTF-8 continuation bytes are counted, which gives the number of code
  // points.
  return static_cast<size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

lxw_format* makeFormat(lxw_workbook* wb, const Workbook::Style& s) {
  lxw_format* f = workbook_add_format(wb);
  format_set_font_name(f, s.fontName.c_str());
  format_set_font_size(f, s.fontSize);
  if (s.bold) format_set_bold(f);
  // A colour index of 0 or below leaves the default colour.
  if (s.fontColor > 0) format_set_font_color(f, paletteColour(s.fontColor));
  if (s.fillColor > 0) {
    format_set_pattern(f, LXW_PATTERN_SOLID);
    format_set_bg_color(f, paletteColour(s.fillColor));
  }
  switch (s.hAlign) {
    case kAlignCenter: format_set_align(f, LXW_ALIGN_CENTER); break;
    case kAlignLeft: format_set_align(f, LXW_ALIGN_LEFT); break;
    case kAlignRight: format_set_align(f, LXW_ALIGN_RIGHT); break;
    default: break;
  }
  switch (s.vAlign) {
    case kAlignCenter: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
    case kAlignTop: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
    case kAlignBottom: format_set_align(f, LXW_ALIGN_VERTICAL_BOTTOM); break;
    default: break;
  }
  // Weights map as 0 none, 1 hair, 3 thick, -4138 medium, and any other value thin.
  switch (s.border) {
    case 0: break;
    case 1: format_set_border(f, LXW_BORDER_HAIR); break;
    case 3: format_set_border(f, LXW_BORDER_THICK); break;
    case -4138: format_set_border(f, LXW_BORDER_MEDIUM); break;
    default: format_set_border(f, LXW_BORDER_THIN); break;
  }
  if (!s.numFormat.empty()) format_set_num_format(f, s.numFormat.c_str());
  return f;
}

}  // namespace

std::string Workbook::displayText(const Value& value, const Style& style) const {
  if (const auto* s = std::get_if<std::string>(&value)) return *s;
  if (const auto* d = std::get_if<double>(&value)) return formatNumber(*d, style.numFormat);
  // A date is measured by this placeholder of fixed length, whatever its value.
  if (std::holds_alternative<Date>(value)) return "dd mmm yyyy";
  return {};
}

bool Workbook::save(const std::filesystem::path& file, std::string& error) const {
  lxw_workbook_options options{};
  // Constant-memory mode is off, so cells can be written in any row order, as the merges below
  // require.
  options.constant_memory = LXW_FALSE;
  lxw_workbook* wb = workbook_new_opt(file.c_str(), &options);
  if (!wb) {
    error = "cannot create " + file.string();
    return false;
  }
  lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
  std::map<Style, lxw_format*> formats;
  // Formats are created lazily, one per distinct Style, and reused for equal styles.
  auto formatFor = [&](const Style& s) {
    auto it = formats.find(s);
    if (it == formats.end()) it = formats.emplace(s, makeFormat(wb, s)).first;
    return it->second;
  };
  // plain is the sheet default; a column gets a format only when its style differs from it.
  Style plain;
  plain.fontName = fontName_;
  plain.fontSize = fontSize_;

  auto inMerge = [&](int r, int c) {
    return std::any_of(merges_.begin(), merges_.end(), [&](const Range& m) { return m.contains(r, c); });
  };

  // Column widths and formats of whole columns.
  std::set<int> columns;
  for (const auto& [col, w] : widths_) columns.insert(col);
  // Whole-column ops add their columns when they span fewer than 1000 columns; wider ones are not
  // expanded column by column.
  for (const Op& op : ops_)
    if (op.range.wholeColumns() && op.range.col2 - op.range.col1 < 1000)
      for (int c = op.range.col1; c <= op.range.col2; ++c) columns.insert(c);
  for (int col : columns) {
    Style colStyle = plain;
    for (const Op& op : ops_)
      if (op.range.wholeColumns() && op.range.contains(0, col)) apply(colStyle, op);
    double width = LXW_DEF_COL_WIDTH;
    if (auto it = widths_.find(col); it != widths_.end()) {
      width = it->second;
      if (width < 0) {
        size_t longest = 0;
        for (const auto& [pos, value] : cells_)
          if (pos.second == col && !inMerge(pos.first, pos.second)) {
            Style s = styleAt(pos.first, pos.second);
            size_t len = utf8Length(displayText(value, s));
            // The estimate scales length by font size against 10 pt, plus 10% when bold, rounded
            // up. Example: 12 characters at 11 pt bold give ceil(14.52) = 15, and a width of 17
            // after the +2 below.
            longest = std::max(longest, static_cast<size_t>(std::ceil(len * s.fontSize / 10.0 * (s.bold ? 1.1 : 1.0))));
          }
        // The width is capped at 255. A column with no measurable cell keeps the default width,
        // and merged cells are skipped because their text spans columns.
        width = longest ? std::min<double>(255, static_cast<double>(longest) + 2) : LXW_DEF_COL_WIDTH;
      }
    }
    // Two < tests express inequality under Style's ordering.
    worksheet_set_column(ws, static_cast<lxw_col_t>(col), static_cast<lxw_col_t>(col), width,
                         colStyle < plain || plain < colStyle ? formatFor(colStyle) : nullptr);
  }

  // Every cell that has a value or lies in a block given properties.
  std::set<std::pair<int, int>> positions;
  for (const auto& [pos, value] : cells_) positions.insert(pos);
  auto addBlock = [&](const Range& r) {
    // Blocks that reach the last column, or cover whole columns, are not expanded cell by cell.
    if (r.wholeColumns() || r.col2 == kMaxCol) return;  // handled as column formats
    // Blocks larger than 2,000,000 cells are skipped; the long cast keeps the product from
    // overflowing int.
    if (static_cast<long>(r.row2 - r.row1 + 1) * (r.col2 - r.col1 + 1) > 2'000'000) return;
    for (int rr = r.row1; rr <= r.row2; ++rr)
      for (int cc = r.col1; cc <= r.col2; ++cc) positions.insert({rr, cc});
  };
  for (const Op& op : ops_) addBlock(op.range);
  for (const Range& m : merges_) addBlock(m);

  for (const auto& pos : positions) {
    auto [r, c] = pos;
    Style s = styleAt(r, c);
    lxw_format* f = formatFor(s);
    auto it = cells_.find(pos);
    const Value* v = it == cells_.end() ? nullptr : &it->second;
    auto row = static_cast<lxw_row_t>(r);
    auto col = static_cast<lxw_col_t>(c);
    // A cell without a value that lies in a styled block is written blank so its format still
    // shows.
    if (!v || std::holds_alternative<std::monostate>(*v)) {
      worksheet_write_blank(ws, row, col, f);
    } else if (const auto* text = std::get_if<std::string>(v)) {
      worksheet_write_string(ws, row, col, text->c_str(), f);
    } else if (const auto* num = std::get_if<double>(v)) {
      worksheet_write_number(ws, row, col, *num, f);
    } else if (const auto* d = std::get_if<Date>(v)) {
      // A date with no number format gets dd-mm-yyyy; otherwise the cell would carry no date
      // format.
      if (s.numFormat.empty()) {
        Style dated = s;
        dated.numFormat = "dd-mm-yyyy";
        f = formatFor(dated);
      }
      lxw_datetime dt{d->year, d->month, d->day, 0, 0, 0};
      worksheet_write_datetime(ws, row, col, &dt, f);
    }
  }
  // Merges last; the first cell keeps the value written above.
  for (const Range& m : merges_) {
    // A one-cell merge is skipped.
    if (m.row1 == m.row2 && m.col1 == m.col2) continue;
    auto first = cells_.find({m.row1, m.col1});
    Style s = styleAt(m.row1, m.col1);
    lxw_format* f = formatFor(s);
    // merge_range writes an empty string into the first cell, so the stored value is written back
    // over it with the same format.
    worksheet_merge_range(ws, static_cast<lxw_row_t>(m.row1), static_cast<lxw_col_t>(m.col1),
                          static_cast<lxw_row_t>(m.row2), static_cast<lxw_col_t>(m.col2), "", f);
    if (first == cells_.end()) continue;
    auto row = static_cast<lxw_row_t>(m.row1);
    auto col = static_cast<lxw_col_t>(m.col1);
    if (const auto* text = std::get_if<std::string>(&first->second))
      worksheet_write_string(ws, row, col, text->c_str(), f);
    else if (const auto* num = std::get_if<double>(&first->second))
      worksheet_write_number(ws, row, col, *num, f);
    else if (const auto* d = std::get_if<Date>(&first->second)) {
      lxw_datetime dt{d->year, d->month, d->day, 0, 0, 0};
      worksheet_write_datetime(ws, row, col, &dt, f);
    }
  }
  // workbook_close writes the file and frees the workbook; write errors surface only here.
  lxw_error rc = workbook_close(wb);
  if (rc != LXW_NO_ERROR) {
    error = file.string() + ": " + lxw_strerror(rc);
    return false;
  }
  return true;
}

}  // namespace bjadi::sheet
