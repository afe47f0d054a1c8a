/*
 * Turns the printers' page-range text into a first and last page. Each side is read by a
 * hand-written scan that stops at the first character it cannot use. parsePageRange splits at the
 * last dash, and PageRange::list then cuts the range at the page count.
 */
#include "output/page_range.h"

#include <cctype>
#include <cmath>

namespace bjadi::output {

double leadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  double sign = 1;
  // A sign with no digits after it gives 0, so "-" alone reads as zero.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) sign = s[i++] == '-' ? -1 : 1;
  double value = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) value = value * 10 + (s[i++] - '0');
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    for (++i; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i, scale /= 10)
      value += (s[i] - '0') * scale;
  }
  return sign * value;
}

std::string defaultPageRange(int pages) { return "1-" + std::to_string(pages) + "     "; }

namespace {
int pageNumber(double v) {
  // The value is clamped before the int conversion, because converting a double outside the int
  // range is undefined.
  if (v > 1e6) return 1000000;
  if (v < -1e6) return -1000000;
  return static_cast<int>(std::trunc(v));
}
}  // namespace

PageRange parsePageRange(std::string_view text, int pages) {
  PageRange r;
  // worth comes from the whole text's leading number. "-3" reads as -3, so worth is true and the
  // result is pages 1 to 3. "0-5" or "abc" reads as 0, so worth is false and nothing prints.
  r.worth = leadingNumber(text) != 0;
  size_t dash = text.rfind('-');
  if (dash == std::string_view::npos) {
    r.first = r.last = pageNumber(leadingNumber(text));
  } else {
    r.first = pageNumber(leadingNumber(text.substr(0, dash)));
    r.last = pageNumber(leadingNumber(text.substr(dash + 1)));
    // An empty or zero upper side, as in "5-", runs to the last page.
    if (r.last == 0) r.last = pages;
  }
  if (r.first < 1) r.first = 1;
  return r;
}

std::vector<int> PageRange::list(int pages) const {
  std::vector<int> out;
  if (!worth) return out;
  for (int p = first; p <= last && p <= pages; ++p) out.push_back(p);
  return out;
}

}  // namespace bjadi::output
