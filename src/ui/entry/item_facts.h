// What an entry line needs to know of an item: its name, pieces per box and
// per pack, and its transfer price, from the open MASTBRJ.
#pragma once

#include <string>
#include <string_view>

namespace bjadi::ui::entry {

struct ItemFacts {
  bool found = false;
  std::string name;  // 20 characters, blanks when not found
  double dos = 0, pak = 0, harga4 = 0;
};
ItemFacts itemFacts(std::string_view kode);

// The value blank-padded or cut to `width`.
std::string pad(std::string_view value, size_t width);

}  // namespace bjadi::ui::entry
