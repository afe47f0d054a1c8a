#include <string>

#include "entry/datecheck.h"
#include "base/dates.h"
#include "base/runstate.h"

namespace bjadi::common {
namespace {

bool yearInRange(const Date& d) { return !d.empty() && d.year >= 2000 && d.year <= 3000; }

}  // namespace

DateLimits currentLimits() {
  const auto& s = shell::state();
  DateLimits l;
  l.limit = s.ZTGLBATAS;
  l.daysAfter = countOf(s.ZHARIBATAS);
  l.daysBefore = countOf(s.ZHARICETAK);
  l.processing = s.ZTGPROSES;
  l.adjustment = s.TGAJUSMENT;
  l.exempt = s.PROGKODE.find("\\EDP") != std::string::npos;
  return l;
}

bool requestDateAllowed(const DateLimits& l, const Date& d, bool window, const Date& lowerBound,
                        std::string& message) {
  message.clear();
  if (!yearInRange(d)) return false;
  if (l.exempt) return true;
  Date last = l.limit.plusDays(l.daysAfter);
  Date first = window ? l.limit.plusDays(-l.daysBefore) : lowerBound;
  if (d > last || d < first) return false;
  if (!l.adjustment.empty() && d <= l.adjustment) {
    message = "Tg transaksi harus lebih besar dari Tg stock Opname (" + DTOC(l.adjustment) + ")";
    return false;
  }
  return true;
}

bool movementDateAllowed(const DateLimits& l, const Date& d, std::string& message) {
  message.clear();
  if (!yearInRange(d)) return false;
  if (l.exempt) return true;
  if (l.processing < l.limit) {
    if (d != l.limit) return false;
  } else if (d < l.limit || d > l.limit.plusDays(l.daysAfter)) {
    return false;
  }
  if (!l.adjustment.empty() && d <= l.adjustment) {
    message = "Tg transaksi harus lebih besar dari Tg adjusment";
    return false;
  }
  return true;
}

}  // namespace bjadi::common
