// The item master and the stock handed to other systems as workbooks.
//
// The sheets are real .xlsx workbooks saved under a name ending ".xlsx"
// (a workbook under a ".csv" name opens as garbage in anything that takes
// the name at its word). Codes and names are text cells, so leading zeros
// stay.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "platform/dbf/date.h"
#include "platform/sheet/workbook.h"

namespace bjadi::production {

// The master sheet: every item of the open MASTBRJ whose KODE begins with
// `prefix` and whose TG_INPUT lies from `from` to `to`. `shown` is told
// each code as it is written.
sheet::Workbook masterSheet(const std::string& prefix, const Date& from, const Date& to,
                            const std::function<void(const std::string&)>& shown = {});

// The branch label of balance table n (1..14) for a warehouse.
std::string CABANGNYA(int table, const std::string& warehouse);
// The balance table of branch table n (1..14): "Stockbp", "Stockbj", ...
std::string branchStockTable(int table);

// The stock sheet: for every item of MASTBRJ whose code begins with
// `prefix`, every warehouse of each branch's balance table holding more
// than 0 pieces. Branch tables the installation does not have are passed
// over; one that exists but cannot be opened throws dbf::Error.
sheet::Workbook stockSheet(const std::string& prefix, const std::function<void(const std::string&)>& shown = {});

}  // namespace bjadi::production
