#include "reports/branch_forms.h"

#include <algorithm>

#include "platform/console/console.h"
#include "ui/draw.h"

namespace bjadi::reports {

void branchForm(int top, std::string_view colour, const std::vector<std::string>& lines) {
  size_t width = 0;
  for (const auto& l : lines) width = std::max(width, l.size());
  // The odd half to the left, as the report forms place their dots.
  const int left = 40 - (static_cast<int>(width) + 1) / 2;
  ui::SHADOW(top, left - 2, top + static_cast<int>(lines.size()) + 1, left + static_cast<int>(width) + 1, colour);
  auto& con = console::screen();
  const uint8_t attr = console::colorAttr(colour);
  for (size_t i = 0; i < lines.size(); ++i) con.write(top + 1 + static_cast<int>(i), left, lines[i], attr);
}

}  // namespace bjadi::reports
