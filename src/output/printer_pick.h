// The pick list of installed printers.
#pragma once

#include <string>
#include <vector>

namespace bjadi::output {

// A list in a box at rows 7..20, columns 15..65 starting on `preselected`;
// the chosen index, or -1 for Esc.
int pickPrinter(const std::vector<std::string>& names, int preselected);

}  // namespace bjadi::output
