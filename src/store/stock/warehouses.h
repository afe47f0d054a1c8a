// The warehouses of the installation.
//
// The SETUP rows keyed "GUDANG" + a warehouse code (KET: its name) list the
// installation's warehouses. An installation that lists none yet knows its
// warehouses by use: a code is known when the balance table being worked on
// ("Stock") has a row for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

inline constexpr std::string_view WAREHOUSE_KEY = "GUDANG";

// The warehouse codes listed in an open SETUP table, trimmed, in key order.
std::vector<std::string> listedWarehouses(dbf::Area& setup);

// Why a warehouse code may not be used, or "" when it may: a blank code, or
// one the installation does not know. Reads the areas "SETUP" and "Stock"
// of the process's session (the caller's current area stays current); an
// area that is not open is not consulted.
std::string warehouseRefusal(std::string_view code);

}  // namespace bjadi::store
