// The boxed forms of the branch shipment reports: a shadowed box from `top`
// with the form lines centred on column 40 beneath its top edge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bjadi::reports {

void branchForm(int top, std::string_view colour, const std::vector<std::string>& lines);

}  // namespace bjadi::reports
