// A1-style cell and range addresses ("B3", "A1:J1", "D:F", "4:4").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace bjadi::sheet {

inline constexpr int kMaxRow = 1048575;  // 0-based limits of a worksheet
inline constexpr int kMaxCol = 16383;

// Rows and columns 0-based, inclusive.
struct Range {
  int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
  bool wholeColumns() const { return row1 == 0 && row2 == kMaxRow; }
};

std::optional<Range> parseRange(std::string_view a1);
// "A" for 0, "AA" for 26.
std::string columnName(int col);

}  // namespace bjadi::sheet
