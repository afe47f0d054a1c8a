// Start-up: the program entry, the settings read from SETUP and LOGSETUP,
// the title screen and the sign-in that leads to the main menu.
#pragma once

#include <filesystem>

#include "platform/dbf/date.h"

namespace bjadi::shell {

// Program entry: conventions, connection step, PENJUALAN. Returns the exit
// code of the run.
int MULAI(const std::filesystem::path& startDir);
// Settings, title screen, sign-in and the menu loop. False when the run
// ended before the menu (a table could not be opened, the sign-in failed).
bool PENJUALAN();

// Steps 1-13 of the main routine: SETUP into STP, the search path, margins,
// idle settings; LOGSETUP into the period values (with the once-a-day
// rewrite of BUDGET). False when SETUP or LOGSETUP could not be opened.
bool loadSettings();
// CSAVER and NMENIT from the open SETUP area.
bool CARISAVER();
// The date becomes the last day of the current month.
bool ISITGLPROSES(Date& d);
// The title screen with the block letters and the company lines.
void titleScreen();
// The computer's network name.
std::string networkName();

}  // namespace bjadi::shell
