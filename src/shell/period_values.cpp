/*
 * Reads and writes the fixed-column text layouts of the settings. Fields are cut by 1-based
 * position with part, which pads with blanks past the end, so a short or empty source gives blank
 * fields instead of failing. Numbers come from atof on the trimmed text, which gives 0 for blank
 * or non-numeric fields.
 */
#include "shell/period_values.h"

#include <cstdio>
#include <cstdlib>

#include "base/dates.h"

namespace bjadi::shell {
namespace {

// from1 is 1-based and must be at least 1; part("abc", 2, 4) gives "bc" followed by two blanks.
std::string part(std::string_view s, size_t from1, size_t len) {
  std::string out(len, ' ');
  for (size_t i = 0; i < len; ++i)
    if (from1 - 1 + i < s.size()) out[i] = s[from1 - 1 + i];
  return out;
}

std::string trimmed(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] == ' ') ++b;
  while (e > b && s[e - 1] == ' ') --e;
  return std::string(s.substr(b, e - b));
}

double number(std::string_view s) { return std::atof(trimmed(s).c_str()); }

}  // namespace

Budget unpackBudget(std::string_view budget) {
  Budget b;
  b.limit = base::CTOD(part(budget, 1, 10));
  b.processing = base::CTOD(part(budget, 11, 10));
  b.daysAfter = part(budget, 24, 2);
  b.daysBefore = part(budget, 27, 2);
  b.proin = part(budget, 30, 2);
  b.pajak = part(budget, 34, 2);
  return b;
}

std::string twoDigits(std::string_view count) {
  char buf[16];
  int v = base::countOf(count);
  // Counts outside -9..99 do not fit two columns and become "**"; 7 gives " 7".
  if (v > 99 || v < -9) return "**";
  std::snprintf(buf, sizeof buf, "%2d", v);
  return buf;
}

std::string packBudget(const Budget& b) {
  return base::DTOC(b.limit) + base::DTOC(b.processing) + "   " + twoDigits(b.daysAfter) + " " +
         twoDigits(b.daysBefore) + " " + twoDigits(b.proin) + "  " + twoDigits(b.pajak);
}

int stpWidth(int element) {
  static const int widths[14] = {0, 60, 60, 60, 20, 15, 15, 15, 15, 3, 50, 50, 50, 50};
  // Element 0 and indexes outside 1..13 give width 0, so padStp leaves such values unchanged.
  return element >= 1 && element <= 13 ? widths[element] : 0;
}

std::string padStp(int element, std::string_view value) {
  std::string s(value);
  if (s.size() < static_cast<size_t>(stpWidth(element))) s.resize(stpWidth(element), ' ');
  return s;
}

PrinterRow unpackPrinterRow(std::string_view ket) {
  PrinterRow p;
  p.left = number(part(ket, 1, 5));
  p.right = number(part(ket, 6, 5));
  p.top = number(part(ket, 11, 5));
  p.bottom = number(part(ket, 16, 5));
  p.linesLandscape = number(part(ket, 21, 2));
  p.linesPortrait = number(part(ket, 23, 2));
  return p;
}

std::string printerRowKey(std::string_view networkName) {
  return std::string(1, '\xEE') + std::string(networkName.substr(0, 9));
}

std::string lastDirectoryName(std::string_view path) {
  std::string t = trimmed(path);
  size_t cut = t.find_last_of("/\\");
  return cut == std::string::npos ? t : t.substr(cut + 1);
}

}  // namespace bjadi::shell
