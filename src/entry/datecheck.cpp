/*
 * Screen wrappers around the date rules. Each reads the current limits, shows any refusal message
 * in gr+/r and returns the verdict; on success the request check sets result to the date plus
 * addDays.
 */
#include "entry/datecheck.h"

#include "ui/message.h"

namespace bjadi::entry {

bool CECKTANGGAL(const Date& d, bool window, const Date& lowerBound, Date& result, int addDays) {
  std::string message;
  if (!requestDateAllowed(currentLimits(), d, window, lowerBound, message)) {
    if (!message.empty()) ui::PESAN(message, "gr+/r");
    return false;
  }
  result = d.plusDays(addDays);
  return true;
}

bool CEKTGKIRIM(const Date& d) {
  std::string message;
  if (!movementDateAllowed(currentLimits(), d, message)) {
    if (!message.empty()) ui::PESAN(message, "gr+/r");
    return false;
  }
  return true;
}

}  // namespace bjadi::entry
