// A picture split into its function letters ("@!K S10") and its mask.
// Internal to the kit (TRANSFORM and field entry read pictures alike).
#pragma once

#include <string>
#include <string_view>

namespace bjadi::base {

struct Picture {
  std::string functions;  // upper-cased letters after "@", without the "@"
  std::string mask;
  int scroll = 0;  // n of "@S<n>"

  explicit Picture(std::string_view picture);
  bool has(char function) const { return functions.find(function) != std::string::npos; }
  // The mask has digit places (9 or #): a numeric mask.
  bool numericMask() const;
  int decimals() const;  // digit places after "."
};

}  // namespace bjadi::base
