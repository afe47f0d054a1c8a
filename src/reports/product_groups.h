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

// The groups of GOLONG and a last one, `rest`, for the rows of any other
// group: each row's item.golongan becomes the code of the group it is
// listed under, so no row is left out of a grouped report.
template <class Row>
std::vector<ProductGroup> groupsWithRest(dbf::Area& golong, std::vector<Row>& rows, const ProductGroup& rest) {
  std::vector<ProductGroup> groups = productGroups(golong);
  for (auto& r : rows) {
    bool known = false;
    for (const auto& g : groups) known = known || g.kode == r.item.golongan;
    if (!known) r.item.golongan = rest.kode;
  }
  groups.push_back(rest);
  return groups;
}

// The rows listed under group `g`, in their order.
template <class Row>
std::vector<const Row*> membersOf(const std::vector<Row>& rows, const ProductGroup& g) {
  std::vector<const Row*> out;
  for (const auto& r : rows)
    if (r.item.golongan == g.kode) out.push_back(&r);
  return out;
}

}  // namespace bjadi::reports
