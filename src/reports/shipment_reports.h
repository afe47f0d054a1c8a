// The shipment recapitulations of the "Laporan" menu, group "Lap pengiriman":
//   D4   "D4"                  per item, shipments and returns per destination
//   D42  "D42"                 local shipments per group and item
//   D44  "D43"                 one warehouse's movements and branch shipments
//   EVKR "Evaluasi pengiriman" branch shipments per year and month
// Each runs its form until Esc and closes every table before it returns.
#pragma once

#include <optional>
#include <string>

namespace bjadi::reports {

void D4();
void D42();
void D44();
void EVKR();

// The year of EVKR: four digits, or the text the operator is told.
std::optional<std::string> evkrYearRefusal(int year);

}  // namespace bjadi::reports
