// Values shown and typed on screens (text, number, date, logical), and the
// one number/date formatter every screen and report uses.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/dbf/date.h"

namespace bjadi::base {

using Value = std::variant<std::string, double, Date, bool>;

// A value written through a picture.
//  - Numbers with a mask of 9 (or #), "," and ".": "9,999,999",
//    "999,999,999.99", "99.", "9999": right-aligned in the mask's width,
//    rounded half away from zero to the mask's decimals, a comma shown only
//    between digits, a leading "-" for negatives; asterisks in the digit
//    places when the value does not fit. A picture may start with function
//    letters ("@Z 9,999": blank when zero; "@B": left-aligned).
//  - Numbers without a mask: whole numbers in 10 columns, others with their
//    decimals (at most 2 shown) in 13.
//  - Dates: "dd-mm-yyyy", the empty date "  -  -    ".
//  - Logicals: "T"/"F" ("Y"/"N" with the picture "Y").
//  - Text: "@!" upper-cases; a mask of X/9/!/A/N places with literals puts
//    the text through it ("!" upper-cases its place).
std::string TRANSFORM(const Value& value, std::string_view picture = {});

// Numbers: a / b, and 0 when b is 0 (reports divide by box sizes that may be 0).
inline double DIV(double a, double b) { return b == 0 ? 0.0 : a / b; }

// Rounds half away from zero to `decimals` places.
double roundHalfAway(double value, int decimals);

// "dd-mm-yyyy" of a date; blanks between the dashes for the empty date.
std::string dateText(const Date& d);
// Reads "dd-mm-yyyy" (also "dd-mm-yy"; a year below 100 falls in
// 1997..2096). Blank text is the empty date. False when the text is no date.
bool parseDate(std::string_view text, Date& out);
// A two-digit year in the window 1997..2096.
int centuryYear(int year);

// Text trimmed of blanks at both ends / at the right only.
std::string trim(std::string_view s);
std::string rtrim(std::string_view s);
// Text cut or blank-padded to exactly `width` characters.
std::string pad(std::string_view s, size_t width);
std::string upper(std::string_view s);

}  // namespace bjadi::base
