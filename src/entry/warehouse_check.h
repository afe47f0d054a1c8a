// The check of a header form's warehouse field: the code must begin with
// the operator's warehouse prefix (CEKGUDANG; an empty prefix admits every
// warehouse), must not be blank and must be a warehouse of the installation
// (store/stock/warehouses.h). A refusal is told on the message line.
#pragma once

#include <string>
#include <string_view>

#include "entry/entry_tables.h"
#include "ui/get.h"

namespace bjadi::entry {

bool checkWarehouse(const std::string& code, std::string_view operatorPrefix);

// A 4-character, upper-case warehouse field at (row, col) checked as above
// against the working set's warehouse prefix.
ui::GetField warehouseField(int row, int col, std::string* target, const std::string& colour, const WorkingSet& ws);

}  // namespace bjadi::entry
