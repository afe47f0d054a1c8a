/*
 * Converts between doubles and the space-padded decimal text of numeric fields.
 */
#include "platform/dbf/number_text.h"

#include <charconv>
#include <cmath>

namespace bjadi::dbf {

std::string formatNumber(double value, int width, int decimals) {
  if (width <= 0) return {};
  if (!std::isfinite(value)) return std::string(width, '*');
  bool negative = value < 0;
  char buf[400];
  // Shortest round-trip text in fixed notation; 400 bytes covers the widest finite double.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
  if (res.ec != std::errc()) return std::string(width, '*');
  std::string text(buf, res.ptr);
  auto dot = text.find('.');
  std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);

  // Round the exact decimal text at `decimals` places, half away from zero.
  bool roundUp = int(frac.size()) > decimals && frac[decimals] >= '5';
  frac.resize(decimals, '0');
  std::string digits = whole + frac;
  if (roundUp) {
    int i = int(digits.size()) - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0)
      ++digits[i];
    else
      digits.insert(digits.begin(), '1');
  }
  std::string intPart = digits.substr(0, digits.size() - decimals);
  std::string fracPart = digits.substr(digits.size() - decimals);
  size_t nz = intPart.find_first_not_of('0');
  intPart = nz == std::string::npos ? "0" : intPart.substr(nz);
  // A value that rounds to all zeros, such as -0.001 with 2 decimals, is printed without a minus
  // sign.
  bool zero = intPart == "0" && fracPart.find_first_not_of('0') == std::string::npos;

  std::string out = (negative && !zero ? "-" : "") + intPart;
  if (decimals > 0) out += "." + fracPart;
  if (int(out.size()) > width) return std::string(width, '*');
  return std::string(width - out.size(), ' ') + out;
}

std::optional<double> readNumber(std::string_view text) {
  size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return 0.0;
  size_t e = text.find_last_not_of(' ');
  text = text.substr(b, e - b + 1);
  // A leading plus is dropped because std::from_chars does not accept one. The whole trimmed text
  // must then be consumed, and infinities and NaN are refused.
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  double v = 0;
  auto res = std::from_chars(text.data(), text.data() + text.size(), v);
  if (res.ec != std::errc() || res.ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

double parseNumber(std::string_view text) { return readNumber(text).value_or(0); }

}  // namespace bjadi::dbf
