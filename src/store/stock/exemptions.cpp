#include <string>

#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/stock.h"

namespace bjadi::store {

bool LOLOS(std::string_view kode) {
  dbf::Session& session = db();
  KeepCurrentArea keep(session);
  dbf::Area& setup = session.select("SETUP");
  UseOrder order(setup, "SETUP");
  std::string code(kode);
  while (!code.empty() && code.back() == ' ') code.pop_back();
  // Every candidate is padded to the full key width, so "AB" never matches
  // a longer row such as "ABC".
  for (std::size_t n = code.size(); n >= 2; --n)
    if (seekLive(setup, padToField(setup, "SETUP", code.substr(0, n)))) return true;
  return false;
}

}  // namespace bjadi::store
