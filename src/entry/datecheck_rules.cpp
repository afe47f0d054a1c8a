/*
 * Holds the date rules apart from the screen: currentLimits copies the run state into a
 * DateLimits, and both checks read only that struct and the date. Each check first refuses an
 * empty date or a year out of range, then lets an exempt operator through, then applies its own
 * window and the stock-count adjustment date.
 */
#include <string>

#include "entry/datecheck.h"
#include "base/dates.h"
#include "base/rights_in_force.h"
#include "base/runstate.h"
#include "store/stock/document_rules.h"

namespace bjadi::entry {
namespace {

bool yearInRange(const Date& d) { return !d.empty() && d.year >= 2000 && d.year <= 3000; }

constexpr const char* YEAR_OUT_OF_RANGE = "Tahun tanggal transaksi harus 2000 s/d 3000";

std::string outsideWindow(const Date& first, const Date& last) {
  if (first.empty()) return "Tanggal transaksi paling akhir " + base::DTOC(last);
  return "Tanggal transaksi harus " + base::DTOC(first) + " s/d " + base::DTOC(last);
}

}  // namespace

DateLimits currentLimits() {
  const auto& s = base::state();
  DateLimits l;
  l.limit = s.ZTGLBATAS;
  l.daysAfter = base::countOf(s.ZHARIBATAS);
  l.daysBefore = base::countOf(s.ZHARICETAK);
  l.processing = s.ZTGPROSES;
  l.adjustment = s.TGAJUSMENT;
  // The operator who signed in at the screen decides, not the one who
  // started the program.
  l.exempt = base::codesInForce().find("\\EDP") != std::string::npos;
  return l;
}

bool requestDateAllowed(const DateLimits& l, const Date& d, bool window, const Date& lowerBound,
                        std::string& message) {
  message.clear();
  if (!yearInRange(d)) {
    message = YEAR_OUT_OF_RANGE;
    return false;
  }
  if (l.exempt) return true;
  Date last = l.limit.plusDays(l.daysAfter);
  // Example: with daysBefore 2 and daysAfter 3, window true accepts the limit date minus 2 through
  // plus 3. With window false, lowerBound is the first day.
  Date first = window ? l.limit.plusDays(-l.daysBefore) : lowerBound;
  if (d > last || d < first) {
    message = outsideWindow(first, last);
    return false;
  }
  // The adjustment day itself is refused too; an empty adjustment date skips this check.
  if (!l.adjustment.empty() && d <= l.adjustment) {
    message = "Tg transaksi harus lebih besar dari Tg stock Opname (" + base::DTOC(l.adjustment) + ")";
    return false;
  }
  return true;
}

bool movementDateAllowed(const DateLimits& l, const Date& d, std::string& message) {
  message.clear();
  if (!yearInRange(d)) {
    message = YEAR_OUT_OF_RANGE;
    return false;
  }
  if (l.exempt) return true;
  // While the processing date is before the limit, only the limit date itself is accepted.
  // Otherwise the window runs from the limit through daysAfter days later.
  if (l.processing < l.limit) {
    if (d != l.limit) {
      message = "Tanggal transaksi harus " + base::DTOC(l.limit);
      return false;
    }
  } else if (d < l.limit || d > l.limit.plusDays(l.daysAfter)) {
    message = outsideWindow(l.limit, l.limit.plusDays(l.daysAfter));
    return false;
  }
  if (!l.adjustment.empty() && d <= l.adjustment) {
    message = store::BEFORE_ADJUSTMENT;
    return false;
  }
  return true;
}

}  // namespace bjadi::entry
