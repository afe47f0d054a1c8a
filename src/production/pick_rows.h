// A pick list over rows read from the production database.
#pragma once

#include <string>
#include <vector>

#include "ui/grid.h"

namespace bjadi::production {

// Shows the rows in a shadowed box (window rows 12 to 21) until Enter (the
// text of the chosen row's first column) or Esc ("").
std::string pickRow(ui::GridRows rows, const std::vector<std::string>& headings,
                    const std::vector<std::string>& pictures);

}  // namespace bjadi::production
