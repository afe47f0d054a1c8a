/*
 * Produces the footer's date and time from the local clock, unless a process-wide fixed stamp is
 * set. pageFooter joins them with the page numbers.
 */
#include "output/stamp.h"

#include <ctime>

namespace bjadi::output {
namespace {
std::optional<Stamp>& fixedStamp() {
  static std::optional<Stamp> stamp;
  return stamp;
}
}  // namespace

Stamp nowStamp() {
  // A fixed stamp, once set, is returned on every call until it is cleared with nullopt.
  if (fixedStamp()) return *fixedStamp();
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char date[16], time[16];
  // Both formats produce 10 or 8 characters, well inside the 16-byte buffers.
  std::strftime(date, sizeof date, "%d-%m-%Y", &tm);
  std::strftime(time, sizeof time, "%H:%M:%S", &tm);
  return {date, time};
}

void setFixedStamp(std::optional<Stamp> stamp) { fixedStamp() = std::move(stamp); }

std::string pageFooter(int page, int pages) {
  Stamp s = nowStamp();
  return "Halaman : " + std::to_string(page) + "/" + std::to_string(pages) + "  dicetak Tgl. " + s.date +
         ", " + s.time;
}

}  // namespace bjadi::output
