// Text layouts of the installation settings: the packed period values of
// LOGSETUP.BUDGET, the widths of the STP elements and the per-computer
// printer row of SETUP.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/date.h"

namespace bjadi::shell {

// LOGSETUP.BUDGET, 35 characters:
//   1-10 limit date, 11-20 processing date ("dd-mm-yyyy"), 21-23 blanks,
//   24-25 days after the limit, 26 blank, 27-28 days before the limit,
//   29 blank, 30-31 ZBATASPROIN, 32-33 blanks, 34-35 ZBATASPAJAK.
struct Budget {
  Date limit, processing;
  std::string daysAfter = "  ", daysBefore = "  ", proin = "  ", pajak = "  ";
};
Budget unpackBudget(std::string_view budget);
// The step-12 form: every count as a two-digit right-aligned number.
std::string packBudget(const Budget& b);
// A count rewritten as two digits right-aligned (STR(VAL(x), 2)): "2" -> " 2", "  " -> " 0".
std::string twoDigits(std::string_view count);

// STP element widths (elements 1..13); a longer value is kept whole.
int stpWidth(int element);
std::string padStp(int element, std::string_view value);

// The per-computer printer row (SETUP key chr(238) + first 9 characters of
// the network name): four margins "99.99", then lines per landscape and
// per portrait page, two characters each.
struct PrinterRow {
  double left = 0, right = 0, top = 0, bottom = 0;
  double linesLandscape = 45, linesPortrait = 70;
};
PrinterRow unpackPrinterRow(std::string_view ket);
std::string printerRowKey(std::string_view networkName);

// The trailing directory name of a path ("F:/DATA/2025-05" -> "2025-05"),
// splitting at "/" or "\".
std::string lastDirectoryName(std::string_view path);

}  // namespace bjadi::shell
