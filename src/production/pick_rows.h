// Lists of rows in a box of their own: pick lists over rows read from the
// production database, and look-only lists.
#pragma once

#include <string>
#include <vector>

#include "ui/grid.h"

namespace bjadi::production {

// Shows the rows in `rect` (the shadowed box one larger around it) until
// Enter (the chosen row's index, from 0) or Esc (-1). The screen is restored.
int browseRows(ui::GridRows rows, const std::vector<std::string>& headings, const std::vector<std::string>& pictures,
               const ui::GridRect& rect);

// A pick list in window rows 12 to 21: the text of the chosen row's first
// column, or "" on Esc.
std::string pickRow(ui::GridRows rows, const std::vector<std::string>& headings,
                    const std::vector<std::string>& pictures);

}  // namespace bjadi::production
