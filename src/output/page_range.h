// The page-range text of both printers: "3", "2-4", "5-", "-3".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bjadi::output {

// The value of a text read as a number from its start (leading blanks,
// an optional sign, digits, an optional decimal part); 0 when none.
double leadingNumber(std::string_view text);

struct PageRange {
  bool worth = false;  // false: nothing is printed
  int first = 0, last = 0;
  // The pages to print in order; pages beyond `pages` are left out.
  std::vector<int> list(int pages) const;
};

// The default text: "1-" + N + five blanks.
std::string defaultPageRange(int pages);
PageRange parsePageRange(std::string_view text, int pages);

}  // namespace bjadi::output
