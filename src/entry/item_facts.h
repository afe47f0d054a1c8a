// What an entry line needs to know of an item: its name, pieces per box and
// per pack, and its transfer price, from the open MASTBRJ.
#pragma once

#include <string>
#include <string_view>

#include "base/value.h"

namespace bjadi::entry {

struct ItemFacts {
  bool found = false;
  std::string name;  // 20 characters, blanks when not found
  double dos = 0, pak = 0, harga4 = 0;
  double harga = 0, hrgRata = 0;  // list price, average price
  std::string satuan;
};
ItemFacts itemFacts(std::string_view kode);

using base::pad;  // the value blank-padded or cut to a width

}  // namespace bjadi::entry
