// The combined delivery notes (GABUNGSJ): groups of up to 60 delivery notes
// of one form that travel together, one record per member. A delivery note
// stands in at most one group, once: the group entry refuses a second, and
// `bjadi-admin check` reports a file that holds one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

inline constexpr int kGroupSlots = 60;

// The group number of every live record of form + note, in the table's
// FORM+INVOICE order (that index must be attached to `gabungsj`).
std::vector<std::string> groupsHolding(dbf::Area& gabungsj, std::string_view form, std::string_view note);

// One line per delivery note found in more than one place in the groups
// of the data root.
std::vector<std::string> checkCombinedNotes(const std::filesystem::path& dataRoot);

}  // namespace bjadi::store
