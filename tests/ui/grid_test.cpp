#include <gtest/gtest.h>

#include <algorithm>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "ui/grid.h"

using namespace bjadi;
using namespace bjadi::console;
using namespace bjadi::ui;
using namespace bjadi::base;

class GridTest : public testing::Test {
 protected:
  void SetUp() override { useHeadless(); }
  GridRows makeRows(int n) {
    GridRows rows;
    for (int i = 1; i <= n; ++i) rows.push_back({double(i), std::string("K") + std::to_string(i), 10.0 * i});
    return rows;
  }
  Grid make(GridRows& rows, GridRect rect = {8, 2, 17, 77}) {
    return BUATOBJECT(rows, {"No", "Kode", "Jumlah"}, 0, {"999", "@!", "9,999,999"}, rect,
                      "w+/bg,Gr+/r,br/bg,br/bg,br/bg,br/bg,Gr+/g,W+/r", 23, hint);
  }
  GridHint hint{{"Esc", " F10", " Del"}, {") Batal,", ") Simpan", ") Hapus"}, "gr+/bg", "g+/bg"};
  Console& s = screen();
};

TEST_F(GridTest, SingleRowKeepsIdxAtOne) {
  GridRows rows = makeRows(1);
  Grid g = make(rows);
  for (auto move : {&Grid::down, &Grid::up, &Grid::pageDown, &Grid::pageUp, &Grid::goBottom, &Grid::goTop}) {
    (g.*move)();
    EXPECT_EQ(IDX, 1);
  }
  g.down();
  EXPECT_TRUE(g.hitBottom());
  g.up();
  EXPECT_TRUE(g.hitTop());
}

TEST_F(GridTest, MovesAreLimitedToTheList) {
  GridRows rows = makeRows(30);  // 8 data rows in the window
  Grid g = make(rows);
  g.stabilize();
  g.goBottom();
  EXPECT_EQ(IDX, 30);
  g.up();
  g.up();
  g.pageDown();  // from 28 by a page: stops on the last row
  EXPECT_EQ(IDX, 30);
  EXPECT_TRUE(g.hitBottom());
  g.pageUp();
  EXPECT_EQ(IDX, 22);
  g.goTop();
  g.pageUp();
  EXPECT_EQ(IDX, 1);
  EXPECT_TRUE(g.hitTop());
  g.down();
  EXPECT_FALSE(g.hitTop());
  EXPECT_EQ(IDX, 2);
}

TEST_F(GridTest, RowsAddedLaterAreSeenAndTheWindowScrolls) {
  GridRows rows = makeRows(2);
  Grid g = make(rows);
  g.stabilize();
  EXPECT_EQ(s.bytes(8, 2, 3), "No ");
  EXPECT_EQ(s.cell(9, 2).ch, 196);
  EXPECT_EQ(s.bytes(10, 2, 3), "  1");
  for (int i = 3; i <= 12; ++i) rows.push_back({double(i), std::string("K") + std::to_string(i), 0.0});
  g.goBottom();
  g.stabilize();
  EXPECT_EQ(IDX, 12);
  EXPECT_EQ(g.rowPos(), 8);
  EXPECT_EQ(g.screenRow(), 17);
  EXPECT_EQ(s.bytes(17, 2, 3), " 12");
  EXPECT_EQ(s.bytes(10, 2, 3), "  5");
}

TEST_F(GridTest, ColouringByPairNumbers) {
  GridRows rows = makeRows(3);
  Grid g = make(rows);
  g.setColPos(2);
  g.stabilize();
  EXPECT_EQ(s.cell(10, 2).attr, makeAttr(15, 3));  // pair 1
  g.colorRect(g.rowPos(), 1, g.rowPos(), g.colCount(), 7, 8);
  g.hilite();
  EXPECT_EQ(s.cell(10, 2).attr, makeAttr(14, 2));                 // pair 7: "Gr+/g"
  EXPECT_EQ(s.cell(10, g.screenCol(2)).attr, makeAttr(15, 4));   // pair 8: "W+/r"
  g.deHilite();
  EXPECT_EQ(s.cell(10, g.screenCol(2)).attr, makeAttr(14, 2));
  g.refreshCurrent();
  g.stabilize();
  EXPECT_EQ(s.cell(10, 2).attr, makeAttr(15, 3));  // a refresh drops the colouring
}

TEST_F(GridTest, AtMostTwentyColumnsAndFrozenColumnsStayWhenPanning) {
  GridRows rows{GridRow(25, std::string("abcdefgh"))};
  std::vector<std::string> headings;
  for (int i = 1; i <= 25; ++i) headings.push_back("C" + std::to_string(i));
  Grid g = BUATOBJECT(rows, headings, 0, std::vector<std::string>(25), {2, 0, 10, 79}, "w/n,n/w", 23, hint, 2);
  EXPECT_EQ(g.colCount(), 20);
  g.stabilize();
  EXPECT_EQ(g.screenCol(1), 0);
  EXPECT_EQ(g.screenCol(2), 9);
  EXPECT_LT(g.screenCol(20), 0);
  g.panEnd();
  EXPECT_EQ(g.colPos(), 20);
  EXPECT_EQ(g.screenCol(1), 0);  // frozen
  EXPECT_EQ(g.screenCol(2), 9);
  EXPECT_GT(g.screenCol(20), 0);
  EXPECT_LT(g.screenCol(3), 0);
  g.panHome();
  EXPECT_EQ(g.screenCol(3), 18);
}

TEST_F(GridTest, HintLineIsCentred) {
  GridRows rows = makeRows(1);
  make(rows);
  // "Esc) Batal, F10) Simpan Del) Hapus" = 3+8+4+8+4+7 = 34 -> from 23
  EXPECT_EQ(s.bytes(23, 23, 11), "Esc) Batal,");
  EXPECT_EQ(s.cell(23, 23).attr, makeAttr(14, 3));
  EXPECT_EQ(s.cell(23, 26).attr, makeAttr(10, 3));
  s.fill(22, 0, 22, 79, '.', 7);
  drawHint(22, {{"ab"}, {"cde"}, "w/n", "w/n"});  // 5: 40 - 2.5, the fraction dropped: 37
  EXPECT_EQ(s.bytes(22, 36, 7), ".abcde.");
}

TEST_F(GridTest, StabilisingStopsWhileAKeyIsWaitingAndResumesOnTheNextCall) {
  s.fill(0, 0, 24, 79, '.', 7);
  GridRows rows = makeRows(8);
  Grid g = make(rows);
  headless()->type(key::DOWN);  // typed before the grid is drawn
  EXPECT_FALSE(g.stabilize());  // the headings and the first row, then it stops
  EXPECT_EQ(s.bytes(8, 2, 4), "No  ");
  EXPECT_EQ(s.bytes(10, 2, 3), "  1");
  EXPECT_EQ(s.bytes(11, 2, 3), "...");
  EXPECT_FALSE(g.stable());
  EXPECT_FALSE(g.stabilize());  // still waiting: one more row per call
  EXPECT_EQ(s.bytes(11, 2, 3), "  2");
  EXPECT_EQ(s.bytes(12, 2, 3), "...");

  EXPECT_EQ(s.waitKey(), key::DOWN);
  g.down();
  EXPECT_TRUE(g.stabilize());  // nothing waiting: the rest in one call
  EXPECT_TRUE(g.stable());
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(s.bytes(9 + i, 2, 3), (i < 10 ? "  " : " ") + std::to_string(i));
  EXPECT_TRUE(g.stabilize());  // nothing pending

  headless()->type(key::UP);
  g.refreshAll();
  g.forceStable();  // draws everything, keys or not
  EXPECT_TRUE(g.stable());
  EXPECT_EQ(s.pollKey(), key::UP);
}

TEST_F(GridTest, PanningScrollsTheColumnsAfterTheFrozenOnesAndTheCurrentColumnFollows) {
  GridRows rows{GridRow(12, std::string("abcdefgh"))};
  std::vector<std::string> headings;
  for (int i = 1; i <= 12; ++i) headings.push_back("C" + std::to_string(i));
  // Width 8 + 1 blank: columns 1, 2 frozen at 0 and 9; 3..9 at 18..72.
  Grid g = BUATOBJECT(rows, headings, 0, std::vector<std::string>(12), {2, 0, 10, 79}, "w/n,n/w", 23, hint, 2);
  g.stabilize();
  g.setColPos(4);
  g.panRight();  // column 3 leaves, 4 shows at 18
  EXPECT_EQ(g.colPos(), 4);
  EXPECT_EQ(g.screenCol(4), 18);
  EXPECT_LT(g.screenCol(3), 0);
  g.panRight();  // 4 leaves: the current column becomes the first one shown
  EXPECT_EQ(g.colPos(), 5);
  EXPECT_EQ(g.screenCol(5), 18);
  g.stabilize();
  EXPECT_EQ(s.bytes(2, 18, 2), "C5");
  EXPECT_EQ(s.bytes(2, 0, 2), "C1");  // frozen
  g.setColPos(11);  // scrolls until 11 shows
  EXPECT_EQ(g.screenCol(11), 72);
  g.panLeft();  // 11 leaves at the right: the current column becomes the last one shown
  EXPECT_EQ(g.colPos(), 10);
  EXPECT_EQ(g.screenCol(10), 72);
  for (int i = 0; i < 20; ++i) g.panRight();
  EXPECT_EQ(g.screenCol(12), 72);  // stops at the last column
  for (int i = 0; i < 20; ++i) g.panLeft();
  EXPECT_EQ(g.screenCol(3), 18);  // and at the first scrolled one
  g.setColPos(1);
  g.panRight();
  EXPECT_EQ(g.colPos(), 1);  // a frozen current column stays
}

TEST_F(GridTest, ColumnsWiderThanWhatIsLeftAreCutAtTheRightEdge) {
  struct Case {
    int right;         // of the grid
    int expectedCol3;  // screen column of column 3 once current (-1: no room for it)
  };
  // Columns 10 wide; the frozen ones take 0..9 and 11..20 where they fit.
  const Case cases[] = {{40, 22}, {25, 22}, {21, -1}, {15, 11}};
  for (const auto& c : cases) {
    s.fill(0, 0, 24, 79, '.', 7);
    GridRows rows{GridRow(4, std::string("0123456789"))};
    Grid g = BUATOBJECT(rows, {"Satu", "Dua", "Tiga", "Empat"}, 0, std::vector<std::string>(4), {2, 0, 6, c.right},
                        "w/n,n/w", 23, hint, 2);
    g.panEnd();  // must end even when the scrolled columns never fit
    g.setColPos(3);
    EXPECT_EQ(g.colPos(), 3) << c.right;
    EXPECT_EQ(g.screenCol(3), c.expectedCol3) << c.right;
    EXPECT_TRUE(g.stabilize());
    for (int r = 2; r <= 6; ++r) EXPECT_EQ(s.cell(r, c.right + 1).ch, '.') << c.right << " row " << r;
    int x = c.expectedCol3, shown = std::min(10, c.right - x + 1);
    if (x > 0) {
      EXPECT_EQ(s.bytes(4, x, shown), std::string("0123456789").substr(0, size_t(shown))) << c.right;
    }
  }
}
