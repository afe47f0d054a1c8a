// Demo rows of the damaged-goods notes, a return to production, sales
// orders and customers; the balances and item totals they touch are then
// regenerated from the ledger.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::demo {

void fillDamagedGoodsDemo(const std::filesystem::path& root, const std::string& period, const std::string& adminNik);

}  // namespace bjadi::demo
