// Numbers as numeric fields store them: right-aligned ASCII with a fixed
// number of decimals.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace bjadi::dbf {

// `value` right-aligned in `width` characters with `decimals` decimals,
// rounded half away from zero; all asterisks when it does not fit.
//
// Rounding works on the shortest decimal text that reads back as the same
// double (std::to_chars), i.e. on the number as it was written in the
// program or the data: 2.675 rounds to 2.68 although the nearest double is
// 2.67499999... Naive printf rounding of the binary value would give 2.67.
std::string formatNumber(double value, int width, int decimals);

// The value of a numeric field's text; blank or unparsable text is 0.
double parseNumber(std::string_view text);
// The same, but nothing for text that is not a number (blank is 0).
std::optional<double> readNumber(std::string_view text);

}  // namespace bjadi::dbf
