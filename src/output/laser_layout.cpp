/*
 * Works out where report lines fall on a Legal sheet and at what pitch, and builds one
 * print::LaserPage per report page. laserLayout turns the margin setting into points and lowers
 * the pitch from 12 when the report plus margin exceeds the columns that fit. laserPage lays out
 * the page's lines with that layout, adds the approval block on the last page when asked, then
 * adds the footer.
 */
#include "output/laser_layout.h"

#include <cmath>

#include "output/stamp.h"

namespace bjadi::output {

LaserLayout laserLayout(int width, bool landscape, double leftMarginLandscape, double leftMarginPortrait) {
  LaserLayout l;
  l.landscape = landscape;
  l.marginValue = landscape ? leftMarginLandscape : leftMarginPortrait;
  // One margin unit is 100 dots at 600 dpi, so a margin of 1.5 is 0.25 in and leftPt is 18 + 18 =
  // 36.
  const double leftIn = l.marginValue * 100 / kPrinterDpi;
  l.leftPt = kUnprintablePt + leftIn * 72;
  const double sheetIn = landscape ? 14 : 8.5;
  // In portrait, 8.5 in less two 18-point borders leaves 8 in; with 0.25 in of margin, `columns`
  // is floor(77.5) = 77.
  const double printableIn = sheetIn - 2 * kUnprintablePt / 72;
  const double columns = std::floor((printableIn - leftIn) * 10);
  const double e = width + 3 * l.marginValue;
  // Portrait width 80 with margin 1.5 gives e = 84.5 > 76, so cpi becomes floor(84.5 / 7.5) = 11;
  // width 60 gives 64.5, and cpi stays 12.
  if (e > columns - 1) l.cpi = std::max(1.0, std::floor(e / (landscape ? 12 : 7.5)));
  return l;
}

const std::vector<const char*>& approvalBlock() {
  static const std::vector<const char*> block = {
      "*-----------------------------------------------------------------*  *-------------------------------------------*",
      "|     DIBUAT    |TGL. |   DIPERIKSA   |TGL. | MENGETAHUI    |TGL. |  |   DIPERIKSA   |TGL. | MENGETAHUI    |TGL. |",
      "|---------------|-----|---------------|-----|---------------|-----|  |---------------|-----|---------------|-----|",
      "|               |     |               |     |               |     |  |               |     |               |     |",
      "|               |     |               |     |               |     |  |               |     |               |     |",
      "|               |     |               |     |               |     |  |               |     |               |     |",
      "*-----------------------------------------------------------------*  *-------------------------------------------*",
  };
  return block;
}

print::LaserPage laserPage(const std::vector<PageLine>& lines, const LaserLayout& layout, int page, int pages,
                           bool signature) {
  print::LaserPage sheet;
  // 1008 by 612 points is 14 by 8.5 inches; portrait swaps them.
  sheet.widthPt = layout.landscape ? 1008 : 612;
  sheet.heightPt = layout.landscape ? 612 : 1008;
  sheet.leftPt = layout.leftPt;
  sheet.topPt = kUnprintablePt;
  sheet.lineStepPt = 12;
  sheet.leadingBlankLines = 2;
  double size = 12;
  for (const PageLine& line : lines) {
    // `size` keeps the last line's size, so the approval block uses it, or 12 when the page has no
    // lines.
    size = line.dtfont > 0 ? line.dtfont : 12;
    sheet.lines.push_back({line.lap, size, layout.cpi});
  }
  // The block is added only when `signature` is set and this is the last page of the series.
  if (signature && page == pages)
    for (const char* text : approvalBlock()) sheet.lines.push_back({text, size, layout.cpi});
  // The footer is printed at 7 points with cpi 0.
  sheet.lines.push_back({pageFooter(page, pages), 7, 0});
  return sheet;
}

}  // namespace bjadi::output
