#include "base/runstate.h"

namespace bjadi::shell {

RunState& state() {
  static RunState s;
  return s;
}

}  // namespace bjadi::shell
