// Demo rows of the damaged-goods notes, a return to production, sales
// orders and customers, and a head-office warehouse clerk (NIK 6001,
// branch P, signing in with `password`); the balances and item totals the
// rows touch are then regenerated from the ledger.
#pragma once

#include <filesystem>
#include <string>

namespace bjadi::tools::demo {

void fillDamagedGoodsDemo(const std::filesystem::path& root, const std::string& period, const std::string& adminNik,
                          const std::string& password);

}  // namespace bjadi::tools::demo
