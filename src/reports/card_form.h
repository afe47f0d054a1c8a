// The form of the stock card reports (KS, KG, HIST) and the access and
// branch step they share.
#pragma once

#include <optional>
#include <string>

#include "reports/card_request.h"

namespace bjadi::reports {

enum class CardFormKind { PerWarehouse, Global, History };

// The access check (program code "L", level 2) and the branch: ' ' for the
// unsuffixed table set, else the branch letter; nullopt ends the report.
// `warehouse` receives the warehouse of an operator who signed in at the
// report (a branch installation), blank otherwise.
std::optional<char> cardBranch(std::string& warehouse);

// Draws the form with the request's values and reads it; false on Esc.
bool readCardForm(CardFormKind kind, CardRequest& request);

}  // namespace bjadi::reports
