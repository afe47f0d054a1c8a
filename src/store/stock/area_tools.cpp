/*
 * Small area helpers for the stock code: matching an attached index by its key text, and wrapping
 * append, table lock and a numeric add in the store's waiting and locking calls.
 */
#include "store/stock/area_tools.h"

#include <cctype>
#include <string>

#include "store/access.h"

namespace bjadi::store::detail {

namespace {

std::string squeezeUpper(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != ' ' && c != '\t') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

int orderWithKey(dbf::Area& area, std::string_view keyExpression) {
  // Blanks, tabs and letter case are ignored, so "gudang + kode" matches an index keyed
  // "GUDANG+KODE".
  const std::string wanted = squeezeUpper(keyExpression);
  for (int n = 1; n <= area.indexCount(); ++n)
    if (squeezeUpper(area.indexExpression(n)) == wanted) return n;
  return 0;
}

void appendLocked(dbf::Area& area) {
  waitForLock(area, "kepala tabel", [&] { return area.append(); });
}

void lockWholeTable(dbf::Area& area) {
  waitForLock(area, "tabel", [&] { return area.lockFile(); });
}

void addUnderLock(dbf::Area& area, std::string_view field, double delta) {
  lockFresh(area);
  area.replace(field, area.num(field) + delta);
  area.unlock();
}

}  // namespace bjadi::store::detail
