// Who may run a counting entry and on which branch's tables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/date.h"

namespace bjadi::counting {

struct CountAccess {
  char branch = ' ';        // ' ' = the unsuffixed tables
  std::string operatorNik;  // written where rows are written
};

// The tag screens sign nobody in: the start-up operator's branch; "G" lets
// the operator choose, and no choice is the unsuffixed set when
// `noChoiceIsUnsuffixed`, else the end of the screen.
std::optional<CountAccess> startupBranch(bool noChoiceIsUnsuffixed);

// An operator signs in with the program code and level; that operator's
// branch ("G": chosen) is worked on.
std::optional<CountAccess> signedInBranch(std::string_view code, std::string_view level);

// The variance: a branch operator signs in ("L", "2"); an operator without
// branch needs "I" at level 4 and works on the unsuffixed set.
std::optional<CountAccess> varianceAccess();

// "" when the count date may be used, else why not: an empty date, or a
// date outside the processing month (when one is set).
std::string countDateProblem(const Date& date);

}  // namespace bjadi::counting
