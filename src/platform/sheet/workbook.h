// A one-sheet spreadsheet workbook built the way a report describes it:
// values cell by cell, then fonts, alignment, colours, borders, number
// formats, merges and column widths on cells, blocks, whole columns or rows.
// Properties may be set before or after the values, in any order; later
// settings win where they overlap. The file is written by save().
//
// Rows and columns are 1-based as in the report layouts ("row 4, column 2"
// is B4); addresses are A1-style ("A1", "A1:J1", "D:F", "4:6").
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/dbf/date.h"
#include "platform/sheet/cell_ref.h"

namespace bjadi::sheet {

// Alignment codes as spreadsheet automation numbers them.
inline constexpr int kAlignCenter = -4108;
inline constexpr int kAlignLeft = -4131;
inline constexpr int kAlignRight = -4152;
inline constexpr int kAlignTop = -4160;
inline constexpr int kAlignBottom = -4107;

// Border weights: 1 hairline, 2 thin, 3 thick, -4138 medium.
inline constexpr int kBorderThin = 2;

inline constexpr const char* kFormatQuantity = "#,##0_);[Red](#,##0)";
inline constexpr const char* kFormatAmount = "#,##0.00_);[Red](#,##0.00)";
inline constexpr const char* kFormatDate = "dd mmm yyyy";

class Workbook {
 public:
  Workbook();

  // Font of every cell of the sheet (default "Arial", 10).
  void setSheetFont(std::string name, double size);

  // ---- values ----
  // Text is stored as text: codes such as "00123" keep their leading zeros.
  // Bytes above 127 are taken as code page 437 (the tables' character set).
  void setText(int row, int col, std::string_view text);
  void setNumber(int row, int col, double value);
  void setDate(int row, int col, const Date& date);  // the empty date leaves the cell blank
  void setText(std::string_view cell, std::string_view text);
  void setNumber(std::string_view cell, double value);
  void setDate(std::string_view cell, const Date& date);
  // One cell of setRow: a text, a number or a date, as the value is typed.
  struct Cell {
    Cell(std::string_view text) : value(text) {}
    Cell(const char* text) : value(std::string_view(text)) {}
    Cell(const std::string& text) : value(std::string_view(text)) {}
    Cell(double number) : value(number) {}
    Cell(const Date& date) : value(date) {}
    std::variant<std::string_view, double, Date> value;
  };
  // Cells side by side from column `col` on.
  void setRow(int row, int col, std::initializer_list<Cell> cells);

  // ---- properties of a cell, block, whole columns or rows ----
  void merge(std::string_view range);
  void setBold(std::string_view range, bool bold = true);
  void setFontSize(std::string_view range, double size);
  void setFontColorIndex(std::string_view range, int index);
  void setFillColorIndex(std::string_view range, int index);
  void setHorizontalAlignment(std::string_view range, int code);
  void setVerticalAlignment(std::string_view range, int code);
  void setBorderWeight(std::string_view range, int weight);
  void setNumberFormat(std::string_view range, std::string format);
  // Widths apply to the columns the range covers.
  void setColumnWidth(std::string_view range, double width);
  void autoFit(std::string_view range);

  // Writes the .xlsx file; false with a reason when it cannot be written.
  bool save(const std::filesystem::path& file, std::string& error) const;

  // Throws std::invalid_argument for an address that is not A1-style.
  static Range range(std::string_view a1);

  struct Style {
    std::string fontName = "Arial";
    double fontSize = 10;
    bool bold = false;
    int fontColor = 0, fillColor = 0;  // palette indexes; 0 = automatic / none
    int hAlign = 0, vAlign = 0;        // 0 = general
    int border = 0;
    std::string numFormat;
    bool operator<(const Style& o) const;
  };
  using Value = std::variant<std::monostate, std::string, double, Date>;

 private:
  enum class Prop { Bold, FontSize, FontColor, FillColor, HAlign, VAlign, Border, NumFormat };
  struct Op {
    Range range;
    Prop prop;
    double number = 0;
    std::string text;
  };
  void addOp(std::string_view a1, Prop prop, double number, std::string text = {});
  void setValue(int row, int col, Value value);
  Style styleAt(int row, int col) const;  // 0-based
  static void apply(Style& style, const Op& op);
  std::string displayText(const Value& value, const Style& style) const;

  std::string fontName_ = "Arial";
  double fontSize_ = 10;
  std::map<std::pair<int, int>, Value> cells_;  // 0-based (row, col)
  std::vector<Op> ops_;
  std::vector<Range> merges_;
  std::map<int, double> widths_;  // column -> width; < 0 = auto-fit
};

}  // namespace bjadi::sheet
