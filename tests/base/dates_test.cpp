/*
 * Checks the date helpers: dd-mm-yyyy text in both directions, two-digit years, month lengths,
 * day, month and market-day names, and the overridable today.
 */
#include <gtest/gtest.h>

#include "base/dates.h"

using bjadi::Date;
using namespace bjadi::base;

TEST(DateText, ShowsAndReadsDayMonthYear) {
  EXPECT_EQ(DTOC(Date{2025, 5, 9}), "09-05-2025");
  EXPECT_EQ(DTOC(Date{}), "  -  -    ");
  EXPECT_EQ(CTOD("09-05-2025"), (Date{2025, 5, 9}));
  EXPECT_EQ(CTOD("  -  -    "), Date{});
  // An impossible day gives the empty Date, just as garbage does.
  EXPECT_EQ(CTOD("31-02-2025"), Date{});
  EXPECT_EQ(CTOD("garbage"), Date{});
}

TEST(DateText, TwoDigitYearsFallIn1997To2096) {
  EXPECT_EQ(CTOD("01-01-97").year, 1997);
  EXPECT_EQ(CTOD("01-01-99").year, 1999);
  EXPECT_EQ(CTOD("01-01-00").year, 2000);
  // 96 falls outside 97 to 99, so it becomes 2096, not 1996.
  EXPECT_EQ(CTOD("01-01-96").year, 2096);
}

TEST(CalendarNames, MonthLengthsAndFirstDay) {
  EXPECT_EQ(CAKHIRBULAN_(Date{2024, 2, 10}), "29");
  // 2100 is a century year not divisible by 400, so February has 28 days; 2000 is divisible by 400
  // and has 29.
  EXPECT_EQ(CAKHIRBULAN_(Date{2100, 2, 10}), "28");
  EXPECT_EQ(CAKHIRBULAN_(Date{2000, 2, 1}), "29");
  EXPECT_EQ(CAKHIRBULAN_(Date{2025, 4, 3}), "30");
  EXPECT_EQ(CAKHIRBULAN_(Date{2025, 12, 3}), "31");
  EXPECT_EQ(TGLAWAL(Date{2025, 4, 17}), (Date{2025, 4, 1}));
  EXPECT_EQ(CBULAN_(Date{2025, 2, 1}), "Pebruari");
  EXPECT_EQ(CBULAN_(Date{2025, 11, 1}), "Nopember");
}

TEST(CalendarNames, DayNamesAndMarketDays) {
  EXPECT_EQ(HARINYA(Date{2025, 5, 11}), "Minggu");
  // Day names are padded to six characters.
  EXPECT_EQ(HARINYA(Date{2025, 5, 12}), "Senin ");
  EXPECT_EQ(HARINYA(Date{2025, 5, 14}), "Rabu  ");
  EXPECT_EQ(HARINYA(Date{2025, 5, 16}), "Jum'at");
  EXPECT_EQ(marketDay(Date{1945, 8, 17}), "Legi");
  EXPECT_EQ(marketDay(Date{1900, 1, 1}), "Paing");
  // Five days after a Paing day is Paing again, so market days repeat every five days.
  EXPECT_EQ(marketDay(Date{1900, 1, 6}), "Paing");
}

TEST(CalendarNames, ChariShowsTodayWhateverDateItIsGiven) {
  setToday(Date{1945, 8, 17});  // a Friday, Legi
  EXPECT_EQ(CHARI_(Date{2025, 1, 1}), "Jum'at Legi");
  EXPECT_EQ(today(), (Date{1945, 8, 17}));
  // Clearing the override keeps the fixed date from reaching later tests.
  setToday({});
}

TEST(Counts, ReadLikeNumbersInText) {
  EXPECT_EQ(countOf(" 2"), 2);
  EXPECT_EQ(countOf("02"), 2);
  // Blanks read as 0.
  EXPECT_EQ(countOf("  "), 0);
  EXPECT_EQ(countOf("15"), 15);
}
