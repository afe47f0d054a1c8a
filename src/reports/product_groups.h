// The product groups of GOLONG in the order of its open index, each code
// once (a code entered twice would list its items twice).
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::reports {

struct ProductGroup {
  std::string kode, nama;
};

std::vector<ProductGroup> productGroups(dbf::Area& golong);

}  // namespace bjadi::reports
