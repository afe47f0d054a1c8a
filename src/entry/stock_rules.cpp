/*
 * Stock arithmetic for entry lines. It finds an item's balance in the stock area by warehouse and
 * code, works out what is left once other lines of the same code are counted, and splits a piece
 * count into boxes, packs and pieces.
 */
#include "entry/stock_rules.h"

#include <cmath>

#include "base/value.h"

namespace bjadi::entry {

namespace {
std::string padded(std::string_view s, size_t width) {
  std::string r(s.substr(0, std::min(s.size(), width)));
  r.resize(width, ' ');
  return r;
}
}  // namespace

bool sameCode(std::string_view a, std::string_view b) { return base::rtrim(a) == base::rtrim(b); }

bool hasBalance(dbf::Area& stock, std::string_view warehouse, std::string_view code) {
  if (base::rtrim(code).empty()) return false;
  // The full key, so that a short code does not match a longer one.
  return stock.seek(padded(warehouse, 4) + padded(code, 10));
}

double balanceOf(dbf::Area& stock, std::string_view warehouse, std::string_view code) {
  return hasBalance(stock, warehouse, code) ? stock.num("JUMLAH") : 0;
}

// For example, take a balance of 10, a current line A with qty 3 and old 0, and another line A
// with qty 4 and old 2, with addBackOld set. The result is 10 + 0 - 4 + 2 = 8. The current line's
// own qty is never subtracted, and an out-of-range current returns the balance.
double availableFor(double balance, const std::vector<LineStock>& lines, size_t current,
                    bool addBackOld) {
  double avail = balance;
  if (current < lines.size() && addBackOld) avail += lines[current].oldQty;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i == current || current >= lines.size() || !sameCode(lines[i].code, lines[current].code))
      continue;
    avail -= lines[i].qty;
    if (addBackOld) avail += lines[i].oldQty;
  }
  return avail;
}

// Unlike availableFor, the current line is counted too: the same lines give 10 + (0 - 3) + (2 - 4)
// = 5.
double remainingFor(double balance, const std::vector<LineStock>& lines, size_t current) {
  if (current >= lines.size()) return balance;
  double rest = balance;
  for (size_t i = 0; i < lines.size(); ++i)
    if (i == current || sameCode(lines[i].code, lines[current].code))
      rest += lines[i].oldQty - lines[i].qty;
  return rest;
}

double piecesOf(double boxes, double packs, double pieces, double dos, double pak) {
  return boxes * dos + packs * pak + pieces;
}

double wholeDiv(double a, double b) { return b == 0 ? 0 : std::trunc(a / b); }

// For example, qty 25 with dos 12 and pak 6 splits into 2 boxes, 0 packs and 1 piece. A zero dos
// or pak puts nothing in that unit.
Split splitOf(double qty, double dos, double pak) {
  Split s;
  s.boxes = wholeDiv(qty, dos);
  s.packs = wholeDiv(qty - s.boxes * dos, pak);
  s.pieces = qty - s.boxes * dos - s.packs * pak;
  return s;
}

}  // namespace bjadi::entry
