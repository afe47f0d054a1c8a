/*
 * Walks the Stock area from the soft-seek position of the start code and hands each row to one of
 * the two callbacks by warehouse prefix. It stops at the first code past the end bound.
 */
#include "reports/stock_range.h"

#include "base/value.h"
#include "store/access.h"

namespace bjadi::reports {

void forEachStockRow(std::string_view fromCode, std::string_view toCode, std::string_view gudang,
                     const std::function<void(dbf::Area& stock, const std::string& kode, const std::string& wh)>& each,
                     const std::function<void(dbf::Area& stock)>& otherWarehouse) {
  dbf::Area& stock = *store::db().find("Stock");
  const std::string from = base::trim(fromCode), to = base::trim(toCode), wanted = base::trim(gudang);
  if (from.empty()) stock.goTop(); else stock.seek(from, true);
  for (; !stock.eof(); stock.skip()) {
    const std::string kode = stock.str("KODE");
    // Only the end bound's length of the code is compared, so to = "AB" still admits "ABZ9" and
    // stops at "AC".
    if (!to.empty() && kode.compare(0, to.size(), to) > 0) break;
    const std::string wh = stock.str("GUDANG");
    if (wh.starts_with(wanted)) each(stock, kode, wh);
    else if (otherWarehouse) otherWarehouse(stock);
  }
}

}  // namespace bjadi::reports
