/*
 * Checks an operator's program codes, level and warehouse, each by a plain text comparison.
 */
#include "access/rights.h"

namespace bjadi::access {
namespace {

std::string_view rtrim(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

bool hasProgramCode(std::string_view codes, std::string_view code) {
  // An empty code is found at position 0, so it is always granted.
  return codes.find(code) != std::string_view::npos;
}

bool levelMeets(std::string_view level, std::string_view minimum) {
  char l = level.empty() ? ' ' : level[0];
  char m = minimum.empty() ? ' ' : minimum[0];
  if (l == ' ') return false;
  return l >= m;
}

bool CEKGUDANG(std::string_view warehouse, std::string_view operatorWarehouse) {
  // A blank operator warehouse gives an empty prefix, which every warehouse matches.
  std::string_view prefix = rtrim(operatorWarehouse);
  return warehouse.substr(0, prefix.size()) == prefix;
}

bool isAdministrator(std::string_view codes, std::string_view level) {
  return hasProgramCode(codes, "\\M") && !level.empty() && level[0] == '9';
}

}  // namespace bjadi::access
