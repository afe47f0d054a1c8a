// The warehouses of the installation.
//
// The SETUP rows keyed "GUDANG" + a warehouse code (KET: its name) list the
// installation's warehouses. An installation that lists none (one made
// before the list existed) accepts every code that is not blank.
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
// one the installation does not list. Reads the area "SETUP" of the
// process's session (the caller's current area stays current); without it
// open only a blank code is refused.
std::string warehouseRefusal(std::string_view code);

}  // namespace bjadi::store
