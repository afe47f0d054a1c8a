/*
 * Reads the warehouse list from SETUP keys that begin with the warehouse prefix and judges whether
 * a code may be used, accepting any non-blank code when the list is empty or SETUP is not open.
 */
#include "store/stock/warehouses.h"

#include <algorithm>

#include "base/value.h"
#include "store/access.h"
#include "store/stock/area_tools.h"

namespace bjadi::store {
namespace {

}  // namespace

std::vector<std::string> listedWarehouses(dbf::Area& setup) {
  std::vector<std::string> out;
  UseOrder order(setup, "SETUP");
  const std::string key(WAREHOUSE_KEY);
  // Starts at the first key with the prefix and stops at the first key without it; a failed seek
  // yields an empty list.
  for (bool ok = setup.seek(key); ok && !setup.eof(); setup.skip(1)) {
    const std::string row = setup.str("SETUP");
    if (row.compare(0, key.size(), key) != 0) break;
    // The code is what follows the prefix, trimmed; a row with nothing after the prefix is
    // skipped.
    std::string code = base::trim(row.substr(key.size()));
    if (!code.empty()) out.push_back(std::move(code));
  }
  return out;
}

std::string warehouseRefusal(std::string_view code) {
  const std::string wh = base::trim(code);
  if (wh.empty()) return "Gudang tidak boleh kosong";
  dbf::Session& session = db();
  KeepCurrentArea keep(session);
  bool known = true;
  // When SETUP is not open `known` stays true, so only a blank code is refused.
  if (dbf::Area* setup = session.find("SETUP")) {
    const std::vector<std::string> listed = listedWarehouses(*setup);
    known = listed.empty() || std::find(listed.begin(), listed.end(), wh) != listed.end();
  }
  return known ? std::string() : "Gudang " + wh + " tidak terdaftar";
}

}  // namespace bjadi::store
