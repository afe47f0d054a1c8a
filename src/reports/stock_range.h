// The balance rows (the "Stock" area, in its order KODE+GUDANG) that the
// stock recapitulations walk: item codes from the first one beginning with
// `fromCode` up to those beginning with `toCode`, warehouses beginning with
// `gudang` (each blank: no limit; blanks around them do not count).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::reports {

// Calls `each` on every balance row of the range, in order, with the area on
// the row; `otherWarehouse`, when given, on the rows of the code range whose
// warehouse was not asked for.
void forEachStockRow(std::string_view fromCode, std::string_view toCode, std::string_view gudang,
                     const std::function<void(dbf::Area& stock, const std::string& kode, const std::string& wh)>& each,
                     const std::function<void(dbf::Area& stock)>& otherWarehouse = {});

}  // namespace bjadi::reports
