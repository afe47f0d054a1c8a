/*
 * Formats a position with "%3d", so 9 becomes "  9" and numbers longer than three digits take more
 * places.
 */
#include "production/line_position.h"

#include <cstdio>

namespace bjadi::production {

std::string linePosition(int position) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", position);
  return text;
}

}  // namespace bjadi::production
