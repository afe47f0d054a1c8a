// Laser printing of a series: where the lines go on a Legal sheet, at what
// pitch, and what a printed page holds.
#pragma once

#include <vector>

#include "platform/print/laser_pdf.h"
#include "output/series.h"

namespace bjadi::output {

// Printer resolution behind the margin settings: one margin unit is 100
// printer dots.
inline constexpr double kPrinterDpi = 600;
// The unprintable border of the sheet, in points, on every side.
inline constexpr double kUnprintablePt = 18;

struct LaserLayout {
  bool landscape = false;
  double marginValue = 0;  // NLEFTMARGIN (landscape) or NRIGHTMARGIN (portrait)
  double leftPt = 0;       // from the sheet's left edge
  double cpi = 12;
};

LaserLayout laserLayout(int width, bool landscape, double leftMarginLandscape, double leftMarginPortrait);

// The approval block printed after the report's last page.
const std::vector<const char*>& approvalBlock();

// One report page as one sheet: two blank lines, the lines at their size
// (DTFONT, 12 when 0) and the layout's pitch, the approval block when
// `signature`, then the 7-point footer.
print::LaserPage laserPage(const std::vector<PageLine>& lines, const LaserLayout& layout, int page, int pages,
                           bool signature);

}  // namespace bjadi::output
