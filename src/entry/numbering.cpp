#include "entry/numbering.h"

#include <cstdio>
#include <cstdlib>

#include "store/stock/work_area.h"

namespace bjadi::entry {

namespace {
constexpr size_t kCounterPos = 29;  // KET position 30, 0-based

std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}
std::string trim(std::string s) {
  s = rtrim(std::move(s));
  size_t i = s.find_first_not_of(' ');
  return i == std::string::npos ? std::string() : s.substr(i);
}
}  // namespace

bool seekBranchRow(dbf::Area& setup, std::string_view branch) {
  std::string key = "CABANG" + std::string(branch);
  return setup.seek(key);
}

std::string branchPrefix(dbf::Area& setup, std::string_view branch) {
  if (!seekBranchRow(setup, branch)) return std::string(6, ' ');
  std::string ket = setup.str("KET");
  ket.resize(6, ' ');
  return ket;
}

long counterOf(std::string_view ket) {
  if (ket.size() <= kCounterPos) return 0;
  std::string digits = trim(std::string(ket.substr(kCounterPos)));
  return std::strtol(digits.c_str(), nullptr, 10);
}

std::string formatDocumentNumber(std::string_view prefix, long counter) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%07ld", counter);
  return trim(std::string(prefix)) + "-" + buf;
}

std::optional<std::string> takeNextNumber(dbf::Area& setup, std::string_view branch) {
  if (!seekBranchRow(setup, branch)) return std::nullopt;
  // The value read before the lock may already be stale: lockFresh reads it
  // again once no other workstation can write the row.
  store::lockFresh(setup);
  std::string ket = setup.str("KET");
  const long next = counterOf(ket) + 1;
  std::string head = ket.substr(0, std::min(ket.size(), kCounterPos));
  head.resize(kCounterPos, ' ');
  setup.replace("KET", head + std::to_string(next));
  setup.unlock();
  return formatDocumentNumber(ket.substr(0, std::min<size_t>(ket.size(), 6)), next);
}

}  // namespace bjadi::entry
