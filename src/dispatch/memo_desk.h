// Who works at a memo screen or list: the operator who signed in for it and
// the branch whose memo tables are open.
#pragma once

#include <optional>

#include "access/operator_record.h"

namespace bjadi::dispatch {

struct Desk {
  access::Operator op;
  char branch = ' ';
};

// Signs in an operator of the memoranda ("L", level 3) and opens the memo
// tables of the operator's branch ("G" asks for one); nothing when refused.
std::optional<Desk> openDesk();

// The lists without a sign-in work for the start-up operator's branch.
bool openStartupBranch();

}  // namespace bjadi::dispatch
