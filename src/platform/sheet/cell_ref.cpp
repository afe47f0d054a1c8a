/*
 * Parses A1-style addresses into 0-based inclusive Ranges and turns column indexes back into
 * letters. parseSide reads one side, allowing $ before the letters and before the digits.
 * parseRange then uses which parts each side has to decide between a cell, a cell range, whole
 * columns and whole rows.
 */
#include "platform/sheet/cell_ref.h"

#include <cctype>

namespace bjadi::sheet {
namespace {

// One side of a range: letters, digits or both ("A1", "D", "4").
struct Side {
  int row = -1, col = -1;
};

std::optional<Side> parseSide(std::string_view s) {
  Side side;
  size_t i = 0;
  while (i < s.size() && s[i] == '$') ++i;
  int col = 0;
  size_t letters = 0;
  while (i < s.size() && std::isalpha(static_cast<unsigned char>(s[i]))) {
    col = col * 26 + (std::toupper(static_cast<unsigned char>(s[i])) - 'A' + 1);
    // The loop stops as soon as the value passes the last column, which also keeps long letter
    // runs from overflowing. Example: "XFD" is 24*676+6*26+4 = 16384 = kMaxCol+1 and is accepted,
    // while "XFE" is rejected.
    if (col > kMaxCol + 1) return std::nullopt;
    ++i, ++letters;
  }
  if (letters) side.col = col - 1;
  while (i < s.size() && s[i] == '$') ++i;
  int row = 0;
  size_t digits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
    row = row * 10 + (s[i] - '0');
    if (row > kMaxRow + 1) return std::nullopt;
    ++i, ++digits;
  }
  if (digits) {
    // Row 0 is not a valid address.
    if (row == 0) return std::nullopt;
    side.row = row - 1;
  }
  if (i != s.size() || (!letters && !digits)) return std::nullopt;
  return side;
}

}  // namespace

std::optional<Range> parseRange(std::string_view a1) {
  size_t colon = a1.find(':');
  auto a = parseSide(a1.substr(0, colon));
  // Without a colon both sides are the same, so "B3" becomes a one-cell range. A lone "D" or "4"
  // is rejected because column-only and row-only forms need a colon.
  auto b = colon == std::string_view::npos ? a : parseSide(a1.substr(colon + 1));
  if (!a || !b) return std::nullopt;
  bool cellA = a->row >= 0 && a->col >= 0, cellB = b->row >= 0 && b->col >= 0;
  bool colsOnly = a->row < 0 && b->row < 0 && colon != std::string_view::npos;
  bool rowsOnly = a->col < 0 && b->col < 0 && colon != std::string_view::npos;
  Range r;
  if (cellA && cellB) {
    r = {a->row, a->col, b->row, b->col};
  } else if (colsOnly) {
    r = {0, a->col, kMaxRow, b->col};
  } else if (rowsOnly) {
    r = {a->row, 0, b->row, kMaxCol};
  } else {
    return std::nullopt;
  }
  // Reversed ends such as "C5:A1" are put in order.
  if (r.row1 > r.row2) std::swap(r.row1, r.row2);
  if (r.col1 > r.col2) std::swap(r.col1, r.col2);
  return r;
}

std::string columnName(int col) {
  std::string name;
  // Uses bijective base 26. Example: col 26 gives c = 27, whose last letter is 'A' (26 % 26 = 0);
  // then c = 26 / 26 = 1 gives 'A' again, so the result is "AA".
  for (int c = col + 1; c > 0; c = (c - 1) / 26) name.insert(name.begin(), char('A' + (c - 1) % 26));
  return name;
}

}  // namespace bjadi::sheet
