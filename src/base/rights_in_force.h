// Whose rights decide what the running screen allows.
//
// A screen guard that asks for a fresh sign-in makes that operator the
// screen's operator: their program codes, level and warehouse, not those of
// the operator who started the program, then decide what the screen allows,
// the transaction-date limits included. The program-wide operator variables
// stay as they are. The menu forgets the screen's operator when the screen
// returns.
#pragma once

#include <optional>
#include <string>

namespace bjadi::base {

struct ScreenOperator {
  std::string nik, codes, level, warehouse;
};

// The screen's operator, when one signed in at its entry.
std::optional<ScreenOperator>& screenOperator();

// The rights in force: the screen's operator's when one signed in, else the
// program-wide operator's (PROGKODE, STLEVEL).
const std::string& codesInForce();
const std::string& levelInForce();

}  // namespace bjadi::base
