// The two checks of a transaction date typed on an entry screen: the
// limit-date window of the period record and the last stock-count
// adjustment. Both are used as field validations: false keeps the operator
// in the date field.
#pragma once

#include <string>

#include "platform/dbf/date.h"

namespace bjadi::entry {

// The values the checks read, taken from the run state (ZTGLBATAS,
// ZHARIBATAS, ZHARICETAK, ZTGPROSES, TGAJUSMENT, PROGKODE).
struct DateLimits {
  Date limit;           // ZTGLBATAS
  int daysAfter = 0;    // ZHARIBATAS
  int daysBefore = 0;   // ZHARICETAK
  Date processing;      // ZTGPROSES
  Date adjustment;      // TGAJUSMENT
  bool exempt = false;  // the operator holds "\EDP"
};
DateLimits currentLimits();

// The rules alone; `message` receives the text to show when there is one.
bool requestDateAllowed(const DateLimits& l, const Date& d, bool window, const Date& lowerBound,
                        std::string& message);
bool movementDateAllowed(const DateLimits& l, const Date& d, std::string& message);

// Date check of the request screens. On success `result` becomes the date
// plus `addDays`. A refusal by the adjustment date is told on row 24.
bool CECKTANGGAL(const Date& d, bool window, const Date& lowerBound, Date& result, int addDays = 0);
// Date check of the movement screens.
bool CEKTGKIRIM(const Date& d);

}  // namespace bjadi::entry
