// The idle screen and the working-directory switch.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/date.h"

namespace bjadi::shell {

// Shows the banner of `text` running right to left until a key is pressed
// (the key is used up). Nothing happens for an empty text.
void SAVER(std::string_view text);

// The directory switch: moves the program to another period directory
// registered in LOGSETUP (or holding a ledger). Always true.
bool GANTIDIR();
// Validates the directory field of the switch; on success `dir` holds the
// directory name and `date` the period's processing date. LOGSETUP must be
// the open "LOGSETUP" area.
bool CARIDIR2(std::string& dir, Date& date);

// Sets the table search path from _DRVDATA, STP[13] and _SEARCHPATH.
void applySearchPath();

}  // namespace bjadi::shell
