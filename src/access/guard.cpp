/*
 * Decides whether a screen may run. Operators without a branch letter are checked against the
 * rights held in the run state. Everyone else signs in again through KUNCI, and its tables are
 * closed whatever the outcome.
 */
#include "access/guard.h"

#include "access/rights.h"
#include "base/runstate.h"
#include "store/access.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::access {

Clearance SCREENGUARD(std::string_view code, std::string_view minimumLevel, GuardMode mode) {
  const auto& s = base::state();
  Clearance c;
  // A PERWAKILAN of only blanks counts as no branch.
  const bool branchOperator = !base::trim(s.PERWAKILAN).empty();
  if (mode == GuardMode::RightsOrSignIn && !branchOperator) {
    if (!hasProgramCode(s.PROGKODE, code) || !levelMeets(s.STLEVEL, minimumLevel)) {
      ui::PESAN("Modul ini Kode Programnya " + std::string(code) + ", Level Minimal " + std::string(minimumLevel) +
                ", anda tidak berhak menjalankan");
      return c;
    }
    c.allowed = true;
    c.branch = s.PERWAKILAN;
    return c;
  }
  c.signedIn = KUNCI(code, minimumLevel);
  store::db().closeAll();
  if (!c.signedIn) return c;
  c.allowed = true;
  c.branch = c.signedIn->branch;
  return c;
}

}  // namespace bjadi::access
