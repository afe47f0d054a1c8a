// The quantity rules of the entry screens: what a line may still take out of
// a warehouse (the cell check), what remains after the document (the status
// line), the final check of a whole document, and the box/pack arithmetic.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::entry {

// What the rules need of one line of the document.
struct LineStock {
  std::string code;    // item code
  double qty = 0;      // quantity now on the line, in pieces
  double oldQty = 0;   // quantity the saved document had on this line
};

// JUMLAH of the balance record warehouse + code in the balance area (its
// controlling order GUDANG + KODE); 0 when the item has no balance there.
double balanceOf(dbf::Area& stock, std::string_view warehouse, std::string_view code);
// Whether the warehouse has a balance record for the code.
bool hasBalance(dbf::Area& stock, std::string_view warehouse, std::string_view code);

// The cell check's available quantity for line `current` (0-based): the
// balance minus the quantities of every other line of the same code. With
// addBackOld the lines' old quantities are added back (the current line's
// own, and each other line's against its quantity).
double availableFor(double balance, const std::vector<LineStock>& lines, size_t current,
                    bool addBackOld);

// The remaining stock shown for line `current`: balance − quantity + old
// quantity of this line and of every other line of the same code.
double remainingFor(double balance, const std::vector<LineStock>& lines, size_t current);

// boxes × DOS + packs × PAK + pieces.
double piecesOf(double boxes, double packs, double pieces, double dos, double pak);
// The entered split rebuilt from a quantity: boxes, packs, loose pieces.
struct Split {
  double boxes = 0, packs = 0, pieces = 0;
};
Split splitOf(double qty, double dos, double pak);
// Integer part of a / b; 0 when b is 0.
double wholeDiv(double a, double b);

// Codes compare without their trailing blanks.
bool sameCode(std::string_view a, std::string_view b);

}  // namespace bjadi::entry
