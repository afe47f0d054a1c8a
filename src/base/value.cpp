/*
 * Parses pictures, formats values through them, and reads and writes dd-mm-yyyy date text.
 * TRANSFORM splits the picture into a Picture, then chooses a formatter by the value's type. Text
 * goes through the mask place by place, and numbers go through formatNumber when the mask is
 * numeric or a fixed width otherwise, rounded by roundHalfAway.
 */
#include <cctype>
#include <cmath>
#include <limits>
#include <cstdio>

#include "base/picture.h"
#include "base/value.h"

namespace bjadi::base {

Picture::Picture(std::string_view picture) {
  if (!picture.empty() && picture.front() == '@') {
    // Function letters run up to the first blank; with no blank the mask stays empty. "@S10 XXX"
    // gives functions "S", scroll 10 and mask "XXX".
    size_t end = picture.find(' ');
    std::string_view fn = picture.substr(1, end == std::string_view::npos ? std::string_view::npos : end - 1);
    for (size_t i = 0; i < fn.size(); ++i) {
      char c = char(std::toupper(static_cast<unsigned char>(fn[i])));
      if (c == 'S') {
        int n = 0;
        while (i + 1 < fn.size() && std::isdigit(static_cast<unsigned char>(fn[i + 1]))) n = n * 10 + (fn[++i] - '0');
        scroll = n;
      }
      functions += c;
    }
    mask = end == std::string_view::npos ? "" : std::string(picture.substr(end + 1));
  } else {
    mask = std::string(picture);
  }
}

bool Picture::numericMask() const {
  for (char c : mask)
    if (c != '9' && c != '#' && c != ',' && c != '.' && c != '-' && c != ' ') return false;
  // Separators alone do not make a numeric mask; at least one 9 or # is needed.
  return mask.find_first_of("9#") != std::string::npos;
}

int Picture::decimals() const {
  auto dot = mask.find('.');
  if (dot == std::string::npos) return 0;
  int n = 0;
  // Counts the digit places after the first dot, so "999,999.99" has 2.
  for (size_t i = dot + 1; i < mask.size(); ++i) n += (mask[i] == '9' || mask[i] == '#');
  return n;
}

double roundHalfAway(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  double scaled = value * scale;
  // A tiny nudge so that values like 2.675 (stored as 2.67499...) round as
  // written; a few units in the last place, so large sums (5,346,000.00) do
  // not gain a cent.
  const double mag = std::fabs(scaled);
  // The nudge is at least 1e-9 and grows with magnitude. 2.675 at two places scales to
  // 267.4999..., and the nudge lifts it past 267.5, so it rounds to 268, giving 2.68.
  double r = std::floor(mag + 0.5 + std::max(1e-9, mag * 8 * std::numeric_limits<double>::epsilon()));
  // Rounding the magnitude and then restoring the sign sends halves away from zero, so -2.5 at 0
  // places gives -3.
  return std::copysign(r / scale, value);
}

std::string trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string pad(std::string_view s, size_t width) {
  std::string t(s.substr(0, width));
  t.resize(width, ' ');
  return t;
}

std::string rtrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string{} : std::string(s.substr(0, e + 1));
}

std::string upper(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = char(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

int centuryYear(int year) {
  if (year >= 100) return year;
  // 97 gives 1997 and 96 gives 2096; years of three or more digits stay as they are.
  return year >= 97 ? 1900 + year : 2000 + year;
}

std::string dateText(const Date& d) {
  if (d.empty()) return "  -  -    ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day % 100, d.month % 100, d.year % 10000);
  return buf;
}

bool parseDate(std::string_view text, Date& out) {
  std::string t = trim(text);
  bool blank = true;
  for (char c : t)
    if (c != ' ' && c != '-' && c != '/' && c != '.') blank = false;
  if (blank) {
    out = {};
    return true;
  }
  int parts[3] = {0, 0, 0};
  int digits[3] = {0, 0, 0};
  int k = 0;
  for (char c : t) {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (digits[k] >= 4) return false;
      parts[k] = parts[k] * 10 + (c - '0');
      ++digits[k];
    } else if (c == '-' || c == '/' || c == '.') {
      // "-", "/" and "." separate alike, and a fourth part fails.
      if (++k > 2) return false;
    } else if (c != ' ') {
      return false;
    }
  }
  if (k != 2 || digits[0] == 0 || digits[1] == 0 || digits[2] == 0) return false;
  // Only a year of one or two digits goes through the century window. "5/3/24" is 5 March 2024,
  // but "05-03-0024" keeps the year 24.
  int year = digits[2] <= 2 ? centuryYear(parts[2]) : parts[2];
  if (!Date::valid(year, parts[1], parts[0])) return false;
  out = Date{year, parts[1], parts[0]};
  return true;
}

namespace {

bool isDigitPlace(char c) { return c == '9' || c == '#'; }

std::string formatNumber(double value, const Picture& pic) {
  const std::string& mask = pic.mask;
  int decimals = pic.decimals();
  double rounded = roundHalfAway(value, decimals);
  bool negative = rounded < 0;
  char buf[400];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(rounded));
  std::string all = buf;
  std::string intDigits = all.substr(0, all.find('.'));
  std::string decDigits = decimals ? all.substr(all.find('.') + 1) : "";
  // A zero integer part prints no digit unless the mask has integer places: 0.5 as "9.99" gives
  // "0.50", but as ".99" gives ".50".
  if (intDigits == "0") intDigits.clear();

  std::string out(mask.size(), ' ');
  size_t dot = mask.find('.');
  size_t intEnd = dot == std::string::npos ? mask.size() : dot;
  // Decimal places, left to right.
  size_t d = 0;
  for (size_t i = intEnd; i < mask.size(); ++i) {
    if (isDigitPlace(mask[i])) out[i] = d < decDigits.size() ? decDigits[d++] : '0';
    else out[i] = mask[i];
  }
  // Integer places, right to left.
  int places = 0;
  for (size_t i = 0; i < intEnd; ++i) places += isDigitPlace(mask[i]);
  bool unitsZero = intDigits.empty() && places > 0;
  if (unitsZero) intDigits = "0";
  // The sign needs its own place. When the digits and sign outrun the integer places, every
  // position except the dot becomes an asterisk.
  if (int(intDigits.size()) + (negative ? 1 : 0) > places) {
    for (size_t i = 0; i < mask.size(); ++i) out[i] = mask[i] == '.' ? '.' : '*';
    return out;
  }
  // Digits fill from the right and the sign takes the next free place. -12.5 in "9,999.99" gives "
  // -12.50", with the sign on a digit place and the comma's place left blank.
  int next = int(intDigits.size()) - 1;
  for (int i = int(intEnd) - 1; i >= 0; --i) {
    char m = mask[size_t(i)];
    if (isDigitPlace(m)) {
      if (next >= 0) {
        out[size_t(i)] = intDigits[size_t(next--)];
      } else if (negative) {
        out[size_t(i)] = '-';
        negative = false;
      }
    } else if (m == ',') {
      // The sign stands against the first digit, also where a comma would be.
      out[size_t(i)] = next >= 0 ? ',' : negative ? '-' : ' ';
      if (next < 0) negative = false;
    } else {
      out[size_t(i)] = m;
    }
  }
  return out;
}

std::string defaultNumber(double value) {
  char buf[64];
  double whole = std::floor(value);
  // Whole numbers below 1e15 in magnitude print in 10 columns without decimals, so 3 is nine
  // blanks and "3". Other numbers print in 13 columns with two rounded decimals.
  if (whole == value && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%10.0f", value);
  } else {
    std::snprintf(buf, sizeof buf, "%13.2f", roundHalfAway(value, 2));
  }
  return buf;
}

std::string formatText(std::string_view text, const Picture& pic) {
  std::string out;
  if (pic.mask.empty()) {
    out = std::string(text);
  } else {
    size_t k = 0;
    for (char m : pic.mask) {
      switch (m) {
        case 'X': case '9': case '#': case 'A': case 'N': case 'L': case 'Y': case 'x': case 'a': case 'n':
          // Each place takes the next character or a blank, and text beyond the places is dropped:
          // "1234" through "99-99" gives "12-34".
          out += k < text.size() ? text[k] : ' ';
          ++k;
          break;
        case '!':
          out += char(std::toupper(static_cast<unsigned char>(k < text.size() ? text[k] : ' ')));
          ++k;
          break;
        default:
          out += m;  // literals are put between the value's characters
          break;
      }
    }
  }
  if (pic.has('!')) out = upper(out);
  return out;
}

}  // namespace

std::string TRANSFORM(const Value& value, std::string_view picture) {
  Picture pic(picture);
  if (const auto* s = std::get_if<std::string>(&value)) return formatText(*s, pic);
  if (const auto* d = std::get_if<Date>(&value)) return dateText(*d);
  if (const auto* b = std::get_if<bool>(&value)) {
    bool yn = pic.mask == "Y" || pic.has('Y');
    return yn ? (*b ? "Y" : "N") : (*b ? "T" : "F");
  }
  double n = std::get<double>(value);
  std::string out = pic.numericMask() ? formatNumber(n, pic) : defaultNumber(n);
  // @Z blanks the full width only for an exact zero.
  if (pic.has('Z') && n == 0) return std::string(out.size(), ' ');
  if (pic.has('B')) {
    std::string t = trim(out);
    // @B moves the text left and pads it back to the same width.
    return t + std::string(out.size() - t.size(), ' ');
  }
  return out;
}

}  // namespace bjadi::base
