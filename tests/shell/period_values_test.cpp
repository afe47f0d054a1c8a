/*
 * Checks the fixed-width text forms of period and setup values: the 35-character budget string of
 * two dates and four two-character counts, STP padding chosen by element number, the printer row
 * of four margins and two line counts, and the last directory name of a path.
 */
#include <gtest/gtest.h>

#include "shell/period_values.h"

using bjadi::Date;
using namespace bjadi::shell;

TEST(Budget, UnpacksEveryPosition) {
  //                  1234567890123456789012345678901234 5
  Budget b = unpackBudget("10-05-202531-05-2025    2  3  4   5");
  EXPECT_EQ(b.limit, (Date{2025, 5, 10}));
  EXPECT_EQ(b.processing, (Date{2025, 5, 31}));
  EXPECT_EQ(b.daysAfter, " 2");
  EXPECT_EQ(b.daysBefore, " 3");
  EXPECT_EQ(b.proin, " 4");
  EXPECT_EQ(b.pajak, " 5");
}

TEST(Budget, EmptyProcessingDateAndShortValues) {
  // A processing date written as blanks and dashes gives an empty Date, and counts past the end of
  // this 25-character string come back as two spaces.
  Budget b = unpackBudget(std::string("10-05-2025") + "  -  -    " + "   " + " 2");
  EXPECT_TRUE(b.processing.empty());
  EXPECT_EQ(b.daysAfter, " 2");
  EXPECT_EQ(b.daysBefore, "  ");
  EXPECT_EQ(b.pajak, "  ");
}

TEST(Budget, RewriteFormHasTwoDigitCounts) {
  Budget b;
  b.limit = {2025, 6, 2};
  b.processing = {2025, 6, 30};
  b.daysAfter = "2 ";
  b.daysBefore = "  ";
  b.proin = "12";
  b.pajak = " 7";
  std::string packed = packBudget(b);
  // packBudget right-aligns each count, so "2 " becomes " 2" and an empty count " 0", giving 35
  // characters here.
  EXPECT_EQ(packed, "02-06-202530-06-2025    2  0 12   7");
  EXPECT_EQ(packed.size(), 35u);
  EXPECT_EQ(unpackBudget(packed).daysBefore, " 0");
}

TEST(Stp, PadsToWidthAndKeepsLongValues) {
  // Element 1 pads to 60, 9 to 3 and 5 to 15; a value longer than its width is returned whole.
  EXPECT_EQ(padStp(1, "PT MAJU").size(), 60u);
  EXPECT_EQ(padStp(9, "GL").size(), 3u);
  EXPECT_EQ(padStp(9, "LEDGER"), "LEDGER");
  EXPECT_EQ(padStp(5, "SOLO"), "SOLO           ");
  std::string longName(70, 'x');
  EXPECT_EQ(padStp(1, longName), longName);
}

TEST(PrinterRow, SixValuesAndNineCharacterKey) {
  // Each margin takes five characters and each line count two; printerRowKey keeps only the first
  // nine characters of the name after the prefix byte shown, so names that agree there share a
  // key.
  PrinterRow p = unpackPrinterRow(" 1.50 2.00 0.50 0.754065");
  EXPECT_DOUBLE_EQ(p.left, 1.5);
  EXPECT_DOUBLE_EQ(p.right, 2.0);
  EXPECT_DOUBLE_EQ(p.top, 0.5);
  EXPECT_DOUBLE_EQ(p.bottom, 0.75);
  EXPECT_DOUBLE_EQ(p.linesLandscape, 40);
  EXPECT_DOUBLE_EQ(p.linesPortrait, 65);
  EXPECT_EQ(printerRowKey("GUDANG-PC-01"), printerRowKey("GUDANG-PC-02"));
  EXPECT_EQ(printerRowKey("PC1"), "\xEEPC1");
}

TEST(Paths, LastDirectoryName) {
  // Both separators work, trailing spaces are dropped, and a bare name comes back unchanged.
  EXPECT_EQ(lastDirectoryName("F:\\DATA\\2025-05"), "2025-05");
  EXPECT_EQ(lastDirectoryName("/srv/data/2025-05 "), "2025-05");
  EXPECT_EQ(lastDirectoryName("2025-05"), "2025-05");
}
