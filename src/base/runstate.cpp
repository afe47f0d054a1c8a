/*
 * Gives the one RunState of the process, built on first use.
 */
#include "base/runstate.h"

namespace bjadi::base {

RunState& state() {
  static RunState s;
  return s;
}

}  // namespace bjadi::base
