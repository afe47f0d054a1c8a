// The check of the balance tables' warehouses (bjadi-admin check): no
// balance row may have a blank warehouse, nor one the installation does not
// list (SETUP rows "GUDANG" + code, store/stock/warehouses.h). An
// installation that lists no warehouse has only its blank ones reported.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bjadi::store {

// One line per balance row at fault, in every balance table of the data root
// and of its subdirectories.
std::vector<std::string> checkBalanceWarehouses(const std::filesystem::path& dataRoot);

}  // namespace bjadi::store
