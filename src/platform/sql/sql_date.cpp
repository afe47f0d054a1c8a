/*
 * Converts between Date and the text form used in SQL parameters and date columns.
 */
#include <cstdio>

#include "platform/sql/sql.h"

namespace bjadi::sql {

std::string TANGGALTOSTRING(const Date& date) {
  // The empty date is sent as "1900/01/01".
  if (date.empty()) return "1900/01/01";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", date.year, date.month, date.day);
  return buf;
}

Date dateFromSql(std::string_view text) {
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return {};
  std::string digits;
  // "yyyy-mm-dd hh:mm:ss" becomes the eight digits "yyyymmdd"; anything after the tenth character
  // is ignored.
  digits.append(text.substr(0, 4)).append(text.substr(5, 2)).append(text.substr(8, 2));
  return Date::fromDtos(digits);
}

}  // namespace bjadi::sql
