#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "ui/grid.h"

using namespace bjadi;
using namespace bjadi::console;
using namespace bjadi::ui;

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
  drawHint(22, {{"ab"}, {"cde"}, "w/n", "w/n"});  // 5: starts at 40 - 2 = 38
  EXPECT_EQ(s.bytes(22, 38, 5), "abcde");
}
