/*
 * Reads GOLONG from top to bottom, keeping each trimmed code once with the name of its first row.
 */
#include "reports/product_groups.h"

#include <set>

#include "base/value.h"

namespace bjadi::reports {

std::vector<ProductGroup> productGroups(dbf::Area& golong) {
  std::vector<ProductGroup> groups;
  std::set<std::string> seen;
  for (golong.goTop(); !golong.eof(); golong.skip())
    if (seen.insert(base::rtrim(golong.str("KODE"))).second)
      groups.push_back({base::rtrim(golong.str("KODE")), base::rtrim(golong.str("NAMA"))});
  return groups;
}

}  // namespace bjadi::reports
