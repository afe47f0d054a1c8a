// The page-range text of both printers.
#include <gtest/gtest.h>

#include "output/page_range.h"

using namespace bjadi::output;

TEST(PageRange, TextGivesThePagesPrinted) {
  struct Case {
    const char* text;
    int pages;
    std::vector<int> printed;
  } cases[] = {
      {"3", 5, {3}},
      {"2-4", 5, {2, 3, 4}},
      {"5-", 7, {5, 6, 7}},
      {"-3", 5, {1, 2, 3}},
      {"1-5     ", 5, {1, 2, 3, 4, 5}},
      {"2-0", 4, {2, 3, 4}},
      {"1-99", 5, {1, 2, 3, 4, 5}},  // pages beyond the last are skipped
      {"9", 5, {}},
      {"4-2", 5, {}},
      {"", 5, {}},
      {"0", 5, {}},
      {"0-3", 5, {}},  // worth 0: nothing at all
      {"abc", 5, {}},
      {"  2 - 3", 5, {2, 3}},
      {"1-2-4", 5, {1, 2, 3, 4}},  // the last dash splits: "1-2" reads as 1
  };
  for (const Case& c : cases) EXPECT_EQ(parsePageRange(c.text, c.pages).list(c.pages), c.printed) << c.text;
}

TEST(PageRange, DefaultTextAndNumberReading) {
  EXPECT_EQ(defaultPageRange(12), "1-12     ");
  EXPECT_EQ(leadingNumber(" -3.5x"), -3.5);
  EXPECT_EQ(leadingNumber("x3"), 0);
}
