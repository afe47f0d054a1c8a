/*
 * Checks the two date rules of the entry screens against one set of limits from limits(): a limit
 * date of 10-05-2025, 2 days after it, 3 days before it, and a processing date that each case
 * chooses. Movement dates are accepted in a window that starts on the limit date. Request dates
 * are accepted either in a window around the limit date or from a lower bound up to the window's
 * end. Both rules refuse a date on or before an adjustment date, and exempt limits widen what they
 * accept; a refusal leaves its reason in msg.
 */
#include <gtest/gtest.h>

#include "entry/datecheck.h"

using bjadi::Date;
using namespace bjadi::entry;

namespace {

// Every test starts from these limits. Only the processing date varies per call, and tests set
// adjustment and exempt on the returned copy afterwards.
DateLimits limits(Date processing) {
  DateLimits l;
  l.limit = {2025, 5, 10};
  l.daysAfter = 2;
  l.daysBefore = 3;
  l.processing = processing;
  return l;
}

}  // namespace

TEST(MovementDate, WindowAfterTheLimitDate) {
  // With processing on 31-05, days 10 to 12 pass (the limit date plus daysAfter), and days 9 and
  // 13 fail. With processing on 30-04, only the limit date itself, day 10, passes.
  struct Case {
    Date processing;
    int day;
    bool ok;
  } cases[] = {
      {{2025, 5, 31}, 9, false}, {{2025, 5, 31}, 10, true}, {{2025, 5, 31}, 11, true},
      {{2025, 5, 31}, 12, true}, {{2025, 5, 31}, 13, false}, {{2025, 4, 30}, 10, true},
      {{2025, 4, 30}, 11, false}, {{2025, 4, 30}, 9, false},
  };
  for (const auto& c : cases) {
    std::string msg;
    EXPECT_EQ(movementDateAllowed(limits(c.processing), Date{2025, 5, c.day}, msg), c.ok)
        << "processing " << c.processing.month << ", day " << c.day;
    EXPECT_EQ(msg.empty(), c.ok) << msg;  // a refused date says why
  }
  std::string msg;
  movementDateAllowed(limits({2025, 5, 31}), {2025, 5, 13}, msg);
  // The refusal message names the accepted window in dd-mm-yyyy form, here 10-05-2025 to
  // 12-05-2025.
  EXPECT_EQ(msg, "Tanggal transaksi harus 10-05-2025 s/d 12-05-2025");
}

TEST(MovementDate, AdjustmentDateAndExemption) {
  DateLimits l = limits({2025, 5, 31});
  l.adjustment = {2025, 5, 11};
  std::string msg;
  // The adjustment date itself is refused, so a movement must fall strictly after it; day 12 then
  // passes.
  EXPECT_FALSE(movementDateAllowed(l, {2025, 5, 11}, msg));
  EXPECT_EQ(msg, "Tg transaksi harus lebih besar dari Tg adjusment");
  EXPECT_TRUE(movementDateAllowed(l, {2025, 5, 12}, msg));

  // Exempt limits pass over the window and the adjustment date. They still accept only 2000-01-01
  // through 3000-12-31, as the checks on either edge show.
  l.exempt = true;
  EXPECT_TRUE(movementDateAllowed(l, {2000, 1, 1}, msg));
  EXPECT_TRUE(movementDateAllowed(l, {3000, 12, 31}, msg));
  EXPECT_FALSE(movementDateAllowed(l, {1999, 12, 31}, msg));
  EXPECT_FALSE(movementDateAllowed(l, {3001, 1, 1}, msg));
}

TEST(RequestDate, WindowAroundTheLimitOrFromALowerBound) {
  DateLimits l = limits({2025, 5, 31});
  struct Case {
    bool window;
    Date lower;
    int day;
    bool ok;
  } cases[] = {
      {true, {}, 6, false}, {true, {}, 7, true}, {true, {}, 12, true}, {true, {}, 13, false},
      {false, {2025, 5, 1}, 1, true}, {false, {2025, 5, 1}, 12, true}, {false, {2025, 5, 2}, 1, false},
      {false, {2025, 5, 1}, 13, false},
  };
  for (const auto& c : cases) {
    std::string msg;
    EXPECT_EQ(requestDateAllowed(l, Date{2025, 5, c.day}, c.window, c.lower, msg), c.ok)
        << "window " << c.window << ", day " << c.day;
  }
}

TEST(RequestDate, AdjustmentDateRefusedWithItsDate) {
  DateLimits l = limits({2025, 5, 31});
  l.adjustment = {2025, 5, 8};
  std::string msg;
  EXPECT_FALSE(requestDateAllowed(l, {2025, 5, 8}, true, {}, msg));
  // Unlike the movement message, the request message carries the adjustment date.
  EXPECT_EQ(msg, "Tg transaksi harus lebih besar dari Tg stock Opname (08-05-2025)");
  EXPECT_TRUE(requestDateAllowed(l, {2025, 5, 9}, true, {}, msg));
  l.exempt = true;
  EXPECT_TRUE(requestDateAllowed(l, {2025, 5, 8}, true, {}, msg));
  EXPECT_TRUE(requestDateAllowed(l, {2999, 1, 1}, true, {}, msg));
}
