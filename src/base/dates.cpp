/*
 * Supplies today's date, the time of day, date text, Indonesian day, month and market-day names,
 * and small date checks. today() prefers a date fixed by setToday, then BJADI_TODAY, then the
 * local clock.
 */
#include "base/dates.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "base/value.h"

namespace bjadi::base {
namespace {

const char* const kDays[] = {"Minggu", "Senin", "Selasa", "Rabu", "Kamis", "Jum'at", "Sabtu"};
const char* const kMarketDays[] = {"Paing", "Pon", "Wage", "Kliwon", "Legi"};
const char* const kMonths[] = {"Januari", "Pebruari", "Maret",     "April",   "Mei",      "Juni",
                               "Juli",    "Agustus",  "September", "Oktober", "Nopember", "Desember"};
// Two digits per month, with month m starting at (m - 1) * 2, so March reads "31" from offset 4.
const char kMonthLengths[] = "312831303130313130313031";

std::optional<Date>& fixedToday() {
  static std::optional<Date> fixed;
  return fixed;
}

// BJADI_TODAY, read once per process.
const Date& envToday() {
  // The static lambda runs once; a missing or invalid value leaves the empty date, so today()
  // falls through to the clock.
  static const Date d = [] {
    const char* v = std::getenv("BJADI_TODAY");
    if (!v) return Date{};
    int y = 0, m = 0, dd = 0;
    if (std::sscanf(v, "%4d-%2d-%2d", &y, &m, &dd) != 3 || !Date::valid(y, m, dd)) return Date{};
    return Date{y, m, dd};
  }();
  return d;
}

std::tm localNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

}  // namespace

Date today() {
  if (fixedToday()) return *fixedToday();
  if (!envToday().empty()) return envToday();
  std::tm tm = localNow();
  return Date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

void setToday(const Date& d) {
  if (d.empty())
    fixedToday().reset();
  else
    fixedToday() = d;
}

std::string timeOfDay() {
  std::tm tm = localNow();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

// The date text lives with the screen values; these are its names here.
std::string DTOC(const Date& d) { return base::dateText(d); }

Date CTOD(std::string_view text) {
  Date d;
  return base::parseDate(text, d) ? d : Date{};
}

// kDays starts with Minggu, so a dow() of 1 names Minggu.
std::string dayName(const Date& d) { return d.empty() ? "" : kDays[d.dow() - 1]; }

std::string HARINYA(const Date& d) {
  std::string s = dayName(d);
  // No day name is longer than six characters, so this only pads.
  s.resize(6, ' ');
  return s;
}

std::string marketDay(const Date& d) {
  if (d.empty()) return "";
  int64_t days = d.serial() - Date{1900, 1, 1}.serial();
  // This is days since 1900-01-01 modulo 5, made non-negative for earlier dates. 1900-01-01 gives
  // Paing; 1899-12-31 gives -1, then 4, which is Legi.
  int64_t k = ((days % 5) + 5) % 5;
  return kMarketDays[k];
}

std::string CHARI_(const Date&) {
  Date t = today();
  return dayName(t) + " " + marketDay(t);
}

std::string CBULAN_(const Date& d) { return d.empty() ? "" : kMonths[d.month - 1]; }

std::string CAKHIRBULAN_(const Date& d) {
  // Two blanks keep the two-column width.
  if (d.empty()) return "  ";
  if (d.month == 2 && Date::leap(d.year)) return "29";
  return std::string(kMonthLengths + (d.month - 1) * 2, 2);
}

Date TGLAWAL(const Date& d) { return d.empty() ? Date{} : Date{d.year, d.month, 1}; }

int countOf(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  // Leading blanks and one minus sign are accepted, and reading stops at the first non-digit, so "
  // -3x" gives -3.
  bool neg = i < text.size() && text[i] == '-';
  if (neg) ++i;
  int v = 0;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) v = v * 10 + (text[i++] - '0');
  return neg ? -v : v;
}

bool withinDates(const Date& d, const Date& from, const Date& to) {
  // The empty date is never within the range; the bounds are compared by serial as given.
  return !d.empty() && d.serial() >= from.serial() && d.serial() <= to.serial();
}

}  // namespace bjadi::base
