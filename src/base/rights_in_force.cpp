/*
 * Holds the screen's operator in a function-local static; while it is set, its codes and level
 * replace PROGKODE and STLEVEL.
 */
#include "base/rights_in_force.h"

#include "base/runstate.h"

namespace bjadi::base {

std::optional<ScreenOperator>& screenOperator() {
  static std::optional<ScreenOperator> op;
  return op;
}

const std::string& codesInForce() { return screenOperator() ? screenOperator()->codes : state().PROGKODE; }
const std::string& levelInForce() { return screenOperator() ? screenOperator()->level : state().STLEVEL; }

}  // namespace bjadi::base
