// Calendar names, month arithmetic, the date text form "dd-mm-yyyy" and the
// two transaction-date checks of the entry screens.
//
// Names that the original routines spell with a leading underscore and a
// capital (reserved in C++) carry a trailing underscore here instead:
// CHARI_, CBULAN_, CAKHIRBULAN_.
#pragma once

#include <string>
#include <string_view>

#include "platform/dbf/date.h"

namespace bjadi::base {

// ---- the clock ----------------------------------------------------------
// Today's date. Every use of "today" in the program goes through here.
// BJADI_TODAY=YYYY-MM-DD (read once, at the first call) fixes it for a run.
Date today();
// Fixes today's date for this process (tests); an empty date returns to the
// environment / system clock.
void setToday(const Date& d);
// Wall-clock time of day "hh:mm:ss".
std::string timeOfDay();

// ---- date text ----------------------------------------------------------
// base::dateText / base::parseDate under their usual names.
// "dd-mm-yyyy"; "  -  -    " for the empty date.
std::string DTOC(const Date& d);
// From "dd-mm-yyyy" or "dd-mm-yy" (two-digit years fall in 1997..2096).
// Blank, malformed or impossible dates give the empty date.
Date CTOD(std::string_view text);

// ---- calendar names -----------------------------------------------------
// Day name, a blank and the market day of today's date (the argument is not used).
std::string CHARI_(const Date& ignored = {});
// Day name padded to 6 ("Senin ", "Rabu  ", ...).
std::string HARINYA(const Date& d);
// Month name ("Januari" .. "Desember"); empty for the empty date.
std::string CBULAN_(const Date& d);
// Days of the date's month as two digits ("28".."31").
std::string CAKHIRBULAN_(const Date& d);
// Day 1 of the date's month.
Date TGLAWAL(const Date& d);
// Market day of a date ("Paing", "Pon", "Wage", "Kliwon", "Legi").
std::string marketDay(const Date& d);
// Day name of a date, unpadded ("Minggu" .. "Sabtu").
std::string dayName(const Date& d);

// True for a set date from `from` to `to`, both days included.
bool withinDates(const Date& d, const Date& from, const Date& to);

// Numeric value of a text as the period counts are kept ("02" -> 2, blanks -> 0).
int countOf(std::string_view text);

}  // namespace bjadi::base
