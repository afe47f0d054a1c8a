// The quantity rules and number texts of the entry screens.
#include <gtest/gtest.h>

#include "entry/numbering.h"
#include "entry/stock_rules.h"

namespace bjadi::entry {
namespace {

struct AvailCase {
  const char* name;
  std::vector<LineStock> lines;
  size_t current;
  bool addBackOld;
  double expectAvailable, expectRemaining;
};

class Availability : public ::testing::TestWithParam<AvailCase> {};

TEST_P(Availability, OnABalanceOf100) {
  const AvailCase& c = GetParam();
  EXPECT_EQ(availableFor(100, c.lines, c.current, c.addBackOld), c.expectAvailable);
  EXPECT_EQ(remainingFor(100, c.lines, c.current), c.expectRemaining);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Availability,
    ::testing::Values(
        AvailCase{"single_new_line", {{"A", 30, 0}}, 0, false, 100, 70},
        // Other lines of the same code share the balance; other codes do not.
        AvailCase{"two_lines_one_item", {{"A", 30, 0}, {"B", 5, 0}, {"A  ", 20, 0}}, 2, false, 70, 50},
        // A saved document: its old quantities are back in the balance.
        AvailCase{"old_quantities_added_back", {{"A", 30, 40}, {"A", 10, 10}}, 0, true, 140, 110},
        AvailCase{"old_quantities_ignored", {{"A", 30, 40}, {"A", 10, 10}}, 0, false, 90, 110}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BoxesAndPacks, ConvertBothWays) {
  EXPECT_EQ(piecesOf(2, 1, 3, 12, 6), 33);
  Split s = splitOf(33, 12, 6);
  EXPECT_EQ(s.boxes, 2);
  EXPECT_EQ(s.packs, 1);
  EXPECT_EQ(s.pieces, 3);
  Split none = splitOf(7, 0, 0);  // factors of 0 divide to 0
  EXPECT_EQ(none.boxes, 0);
  EXPECT_EQ(none.pieces, 7);
}

TEST(DocumentNumbers, PrefixHyphenSevenDigits) {
  EXPECT_EQ(formatDocumentNumber("MTS-P ", 42), "MTS-P-0000042");
  EXPECT_EQ(counterOf("MTS-P" + std::string(24, ' ') + "41"), 41);
  EXPECT_EQ(counterOf("MTS-P"), 0);
  EXPECT_EQ(counterOf(std::string(29, ' ') + "   "), 0);
}

}  // namespace
}  // namespace bjadi::entry
