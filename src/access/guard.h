// The screen guard every guarded screen runs first with its program code
// and minimum level.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "access/kunci.h"

namespace bjadi::access {

enum class GuardMode {
  // Operators without a branch letter are checked against their own rights
  // (PROGKODE, STLEVEL); branch operators sign in again.
  RightsOrSignIn,
  // Everybody signs in again.
  AlwaysSignIn,
};

struct Clearance {
  bool allowed = false;
  // The branch the screen works for: the CABANG of the operator who signed
  // in at the screen, or the signed-in operator's PERWAKILAN. "G" means the
  // screen lets the operator choose a branch (KODECABANG).
  std::string branch;
  // The operator who signed in at the screen, when one did.
  std::optional<Operator> signedIn;
};

// Runs the guard; tables opened for a sign-in are closed again, so the
// screen starts with no table open.
Clearance SCREENGUARD(std::string_view code, std::string_view minimumLevel,
                      GuardMode mode = GuardMode::RightsOrSignIn);

}  // namespace bjadi::access
