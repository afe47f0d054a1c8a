// Wrong passwords counted per operator, across sign-in boxes, restarts and
// workstations, so that guessing gets slower with every wrong try.
//
// The tally lives in SETUP rows keyed chr(237) + the first nine characters
// of the NIK (the key field holds ten); KET holds the whole NIK in
// positions 1-10, the count of wrong tries since the last right one in
// 12-14 and the time of the last wrong try (seconds since 1970, UTC) in
// 16-25. Two NIKs sharing nine characters share a key but not a row.
// Should two workstations add the first row of one operator at once, the
// tally is the sum of that operator's rows.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::access {

// Wrong tries allowed before the waiting starts (one sign-in box's worth).
inline constexpr int kFreeTries = 3;

// Seconds to wait after `failures` wrong tries in a row before the next
// try: none for the first kFreeTries, then 2, 4, 8 ... up to 15 minutes.
int waitAfter(int failures);
// Seconds still to wait at `now`; a last try stamped in the future (another
// workstation's clock running ahead) never makes it longer than waitAfter.
long long secondsLeft(int failures, long long lastFailure, long long now);

struct FailedTries {
  int count = 0;
  long long last = 0;
};

// The tally of `nik` in the open SETUP area (index on the key).
FailedTries failedTries(dbf::Area& setup, std::string_view nik);
// One more wrong try of `nik`, stamped `now`, counted through the save
// journal (all or nothing, under the save lock: no try counted twice or lost).
void noteFailedTry(dbf::Area& setup, std::string_view nik, long long now);
// Back to no wrong tries (a right password; a new one set by the administrator).
void clearFailedTries(dbf::Area& setup, std::string_view nik);

// The current time in the unit the tally stores.
long long secondsNow();

}  // namespace bjadi::access
