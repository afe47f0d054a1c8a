// A vertical choice list inside a rectangle: Up/Down, PgUp/PgDn, Home/End
// move the highlight, Enter chooses, Esc gives up. Used by the company pick.
#pragma once

#include <string>
#include <vector>

namespace bjadi::lookups::detail {

// The chosen entry (0-based), -1 for Esc. Entries are shown in the current
// standard colour, the highlighted one in the enhanced colour.
int chooseFromList(int top, int left, int bottom, int right, const std::vector<std::string>& entries);

}  // namespace bjadi::lookups::detail
