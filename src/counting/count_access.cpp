/*
 * Decides which branch's tables a counting entry works on and which operator number it records,
 * from the start-up state or a sign-in, and checks a count date against the processing month.
 * Every branch code goes through resolve, which turns "G" into a chosen branch and a blank into
 * the unsuffixed set ' '.
 */
#include "counting/count_access.h"

#include "access/guard.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "base/runstate.h"
#include "base/value.h"

namespace bjadi::counting {
namespace {

// "G" asks for a branch; nothing when none (or "G" again) was chosen.
std::optional<char> resolve(std::string branch) {
  branch = base::trim(branch);
  if (branch == "G") {
    branch = lookups::KODECABANG();
    // Choosing nothing, or "G" again, ends the entry rather than falling back.
    if (branch.empty() || branch == "G") return std::nullopt;
  }
  // Only the first character of a longer code is kept.
  return branch.empty() ? ' ' : branch[0];
}

}  // namespace

std::optional<CountAccess> startupBranch(bool noChoiceIsUnsuffixed) {
  const auto& s = base::state();
  std::optional<char> branch = resolve(s.PERWAKILAN);
  if (!branch) {
    // With no choice, the caller decides between ending the screen and the unsuffixed set.
    if (!noChoiceIsUnsuffixed) return std::nullopt;
    branch = ' ';
  }
  return CountAccess{*branch, s.NOMORNIK};
}

std::optional<CountAccess> signedInBranch(std::string_view code, std::string_view level) {
  access::Clearance c = access::SCREENGUARD(code, level, access::GuardMode::AlwaysSignIn);
  // Clearance alone is not enough: a signed-in operator is needed for the number that is recorded.
  if (!c.allowed || !c.signedIn) return std::nullopt;
  std::optional<char> branch = resolve(c.branch);
  if (!branch) return std::nullopt;
  return CountAccess{*branch, c.signedIn->nik};
}

std::optional<CountAccess> varianceAccess() {
  const auto& s = base::state();
  if (base::trim(s.PERWAKILAN).empty()) {
    access::Clearance c = access::SCREENGUARD("I", "4", access::GuardMode::RightsOrSignIn);
    if (!c.allowed) return std::nullopt;
    // The start-up operator's number is kept, since this path may pass on rights without a
    // sign-in.
    return CountAccess{' ', s.NOMORNIK};
  }
  return signedInBranch("L", "2");
}

std::string countDateProblem(const Date& date) {
  if (date.empty()) return "Tanggal SO harus diisi";
  const Date processing = base::state().ZTGPROSES;
  // Only year and month are compared, so any day of the processing month passes; an unset
  // processing date allows every date.
  if (!processing.empty() && (date.year != processing.year || date.month != processing.month))
    return "Tanggal SO di luar periode proses " + base::CBULAN_(processing) + " " + std::to_string(processing.year);
  return {};
}

}  // namespace bjadi::counting
