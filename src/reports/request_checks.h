// What a report's form and bjadi-admin report both refuse in a request: a
// warehouse the installation does not list, an item code no item has, a
// period out of order. Each gives the text the operator is told, or nothing
// when the value is accepted; the tables of the report must be open.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/date.h"

namespace bjadi::reports {

// A warehouse field: blank (every warehouse) or the start of a warehouse the
// installation lists (SETUP rows "GUDANG" + code; an installation that lists
// none accepts every code).
std::optional<std::string> warehouseRefusal(std::string_view field);

// An item-code prefix: blank, or the start of some key of the table under
// `alias` (the item master, or the balances where a report lists those).
std::optional<std::string> itemPrefixRefusal(std::string_view code, std::string_view alias = "MASTBRJ");

// An item-code range (to blank: no upper bound) that holds at least one item
// of the item master.
std::optional<std::string> itemRangeRefusal(std::string_view from, std::string_view to);

// Both dates given and the first not after the second.
std::optional<std::string> periodRefusal(const Date& from, const Date& to);

}  // namespace bjadi::reports
