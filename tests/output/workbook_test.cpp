// A workbook written to disk and read back from its XML parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "platform/sheet/palette.h"
#include "platform/sheet/workbook.h"

using namespace bjadi;
using namespace bjadi::sheet;
namespace fs = std::filesystem;

namespace {

// Streams one entry of the saved archive through `unzip -p` and collects its bytes in 4 KiB reads
// until fread returns zero. A missing entry leaves the text without the expected fragments, so the
// searches below fail.
std::string part(const fs::path& book, const std::string& name) {
  std::string out;
  FILE* p = ::popen(("unzip -p " + book.string() + " " + name).c_str(), "r");
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  return out;
}

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

}  // namespace

TEST(Workbook, ReportLayoutReadsBack) {
  Workbook book;
  book.setSheetFont("Arial", 10);
  book.setText("A1", "LAPORAN STOCK AKHIR");
  book.setText("A2", "Periode Desember 2026");
  book.merge("A1:E1");
  book.merge("A2:E2");
  book.setFontSize("1:2", 12);
  const char* heads[] = {"No", "Kode", "Nama Barang", "Jumlah", "Tanggal"};
  // setText(row, column) counts from 1, so row 4 with columns 1 to 5 fills A4:E4, the range styled
  // next.
  for (int c = 0; c < 5; ++c) book.setText(4, c + 1, heads[c]);
  book.setHorizontalAlignment("A4:E4", kAlignCenter);
  book.setVerticalAlignment("A4:E4", kAlignCenter);
  book.setBold("A4:E4");
  book.setNumber(5, 1, 1);
  book.setText(5, 2, "00123");
  book.setText(5, 3, "SABUN MANDI WANGI 100 GR");
  book.setNumber(5, 4, -5);
  book.setDate(5, 5, Date{2026, 12, 13});
  book.setNumber(6, 4, 1234.5);
  book.setText(6, 3, "TOTAL");
  book.setFillColorIndex("A6:E6", 46);
  book.setBold("A6:E6");
  book.setFontColorIndex("C5", 3);
  // Formats set on whole columns also reach cells written earlier, so D5 must carry a style
  // attribute in the sheet XML.
  book.setNumberFormat("D:D", kFormatQuantity);
  book.setNumberFormat("E:E", kFormatDate);
  book.setBorderWeight("A4:E6", kBorderThin);
  book.setColumnWidth("A:A", 5);
  book.autoFit("B:E");

  // The process id keeps the file name apart from other test runs sharing the temporary directory.
  fs::path file = fs::temp_directory_path() / ("book-" + std::to_string(::getpid()) + ".xlsx");
  std::string error;
  ASSERT_TRUE(book.save(file, error)) << error;

  std::string sheet = part(file, "xl/worksheets/sheet1.xml");
  std::string strings = part(file, "xl/sharedStrings.xml");
  std::string styles = part(file, "xl/styles.xml");
  EXPECT_TRUE(has(sheet, "<mergeCell ref=\"A1:E1\"/>")) << sheet;
  EXPECT_TRUE(has(sheet, "<mergeCell ref=\"A2:E2\"/>"));
  EXPECT_TRUE(has(strings, "<t>00123</t>")) << strings;  // text keeps its zeros
  EXPECT_TRUE(has(strings, "<t>LAPORAN STOCK AKHIR</t>"));
  EXPECT_TRUE(has(sheet, "<c r=\"D5\" s=\"")) << sheet;
  EXPECT_TRUE(has(sheet, "<v>-5</v>"));
  EXPECT_TRUE(has(sheet, "<v>46369</v>"));  // 13 Dec 2026 as a date value
  EXPECT_TRUE(has(styles, "formatCode=\"#,##0_);[Red](#,##0)\"")) << styles;
  EXPECT_TRUE(has(styles, "formatCode=\"dd mmm yyyy\""));
  EXPECT_TRUE(has(styles, "FFFF6600"));  // fill 46
  EXPECT_TRUE(has(styles, "FFFF0000"));  // font colour 3
  EXPECT_TRUE(has(styles, "<b/>"));
  EXPECT_TRUE(has(styles, "horizontal=\"center\" vertical=\"center\""));
  EXPECT_TRUE(has(styles, "<left style=\"thin\">"));
  EXPECT_TRUE(has(styles, "<name val=\"Arial\"/>"));
  // Width 5 is stored as 5.7109375. The expectations imply the fitted column C is 24 characters
  // plus 2 plus the same 0.7109375, giving 26.7109375.
  EXPECT_TRUE(has(sheet, "<col min=\"1\" max=\"1\" width=\"5.7109375\"")) << sheet;
  // Column C is fitted to its longest text (24 characters), not the merged title.
  EXPECT_TRUE(has(sheet, "<col min=\"3\" max=\"3\" width=\"26.7109375\"")) << sheet;
  fs::remove(file);
}

TEST(Workbook, PaletteAndAddresses) {
  EXPECT_EQ(paletteColour(3), 0xFF0000u);
  EXPECT_EQ(paletteColour(36), 0xFFFF99u);
  EXPECT_EQ(paletteColour(40), 0xFFCC99u);
  EXPECT_EQ(paletteColour(42), 0x33CCCCu);
  EXPECT_EQ(paletteColour(45), 0xFF9900u);
  EXPECT_EQ(paletteColour(46), 0xFF6600u);
  EXPECT_EQ(paletteColour(0), 0u);
  // Range fields count from zero: D is column 3 and F is column 5. In "$B$3" the dollar signs are
  // accepted and row 3 becomes 2. columnName(27) is "AB", the 28th column, on the same zero-based
  // scale.
  Range r = Workbook::range("D:F");
  EXPECT_TRUE(r.wholeColumns());
  EXPECT_EQ(r.col1, 3);
  EXPECT_EQ(r.col2, 5);
  EXPECT_EQ(Workbook::range("$B$3").row1, 2);
  EXPECT_EQ(columnName(27), "AB");
  EXPECT_THROW(Workbook::range("A0"), std::invalid_argument);
  EXPECT_THROW(Workbook::range("1A"), std::invalid_argument);
  Workbook book;
  // Row and column arguments to setText start at 1, so row 0 is rejected with invalid_argument.
  EXPECT_THROW(book.setText(0, 1, "x"), std::invalid_argument);
  std::string error;
  // When the directory is missing, save reports failure through its return value and the error
  // text instead of throwing.
  EXPECT_FALSE(book.save("/nonexistent-dir/x.xlsx", error));
}
