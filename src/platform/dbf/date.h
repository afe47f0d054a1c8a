// Calendar dates as the tables store them ("YYYYMMDD", blanks when empty).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace bjadi::dbf {

struct Date {
  int year = 0, month = 0, day = 0;  // all 0 = the empty date

  bool empty() const { return year == 0; }

  static bool valid(int y, int m, int d) {
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    return d <= daysInMonth(y, m);
  }
  static bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
  static int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
  }

  // "YYYYMMDD"; 8 blanks for the empty date.
  std::string dtos() const {
    if (empty()) return std::string(8, ' ');
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", year, month, day);
    return buf;
  }
  // From "YYYYMMDD"; anything else (blanks, garbage, impossible dates) is empty.
  static Date fromDtos(std::string_view s) {
    if (s.size() < 8) return {};
    int v[8];
    for (int i = 0; i < 8; ++i) {
      if (s[i] < '0' || s[i] > '9') return {};
      v[i] = s[i] - '0';
    }
    int y = v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3];
    int m = v[4] * 10 + v[5], d = v[6] * 10 + v[7];
    if (!valid(y, m, d)) return {};
    return {y, m, d};
  }

  // Days since 0001-01-01 of the proleptic Gregorian calendar (0 for empty).
  int64_t serial() const {
    if (empty()) return 0;
    int64_t y = year, m = month;
    if (m <= 2) { y -= 1; m += 12; }
    int64_t era = y / 400, yoe = y - era * 400;
    int64_t doy = (153 * (m - 3) + 2) / 5 + day - 1;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306 + 1;  // 0001-01-01 -> 1
  }
  static Date fromSerial(int64_t n) {
    if (n <= 0) return {};
    int64_t z = n - 1 + 306;
    int64_t era = z / 146097, doe = z - era * 146097;
    int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int64_t mp = (5 * doy + 2) / 153;
    int d = int(doy - (153 * mp + 2) / 5 + 1);
    int m = int(mp < 10 ? mp + 3 : mp - 9);
    int y = int(yoe + era * 400 + (m <= 2 ? 1 : 0));
    return {y, m, d};
  }
  Date plusDays(int64_t n) const { return empty() ? Date{} : fromSerial(serial() + n); }
  // 1 = Sunday .. 7 = Saturday (0 for empty).
  int dow() const { return empty() ? 0 : int(serial() % 7) + 1; }

  friend bool operator==(const Date&, const Date&) = default;
  friend auto operator<=>(const Date& a, const Date& b) { return a.serial() <=> b.serial(); }
};

}  // namespace bjadi::dbf

// Every layer names the table date Date.
namespace bjadi {
using dbf::Date;
}  // namespace bjadi
