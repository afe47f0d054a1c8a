// Saving an internal transfer: its outgoing and its incoming side as one
// save, so that a workstation that stops half way leaves both or neither.
#pragma once

#include <optional>
#include <string>

#include "movements/kv3_common.h"
#include "store/stock/movement_save.h"

namespace bjadi::movements::kv3 {

// Writes the "MTSAG" header and rows (out of the source warehouse) and the
// "MTSGD" rows (into the destination) under the header's number, replaying
// what the number already holds. Refusals (the document rules of either
// side, then the source's stock) go to hooks.refuse and write nothing.
// The number saved under, nothing when refused.
std::optional<std::string> saveBothSides(const Header& header, const Lines& lines, const std::string& kdcb,
                   const std::string& operatorNik, const store::MovementSaveHooks& hooks);

}  // namespace bjadi::movements::kv3
