// The entry grid's keys on the headless console: a refused cell, Enter over
// columns that are only shown, typing on such a column.
#include <gtest/gtest.h>

#include <string>

#include "entry/entry_grid.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "ui/message.h"

using namespace bjadi;
using namespace bjadi::ui;
using namespace bjadi::base;
using namespace bjadi::entry;

namespace {

// No, code, name (shown only), boxes, quantity: a box holds 24 pieces and
// stock allows 10 boxes, as a damaged-goods note on a balance of 240.
enum Col { NO = 1, KODE = 2, NAMA = 3, BOX = 4, QTY = 5 };

struct Screen {
  Lines lines;
  EntryGrid grid;
  std::vector<int> cellsEdited;  // the column of every cell check

  Screen() {
    grid.headings = {"No", "Kode", "Nama", "Box", "Qty"};
    grid.pictures = {"99", "@!", "@!", "9,999", "9,999"};
    grid.rect = {5, 1, 20, 78};
    grid.blankLine = [](int n) {
      return Line{double(n), std::string(6, ' '), std::string(10, ' '), 0.0, 0.0};
    };
    grid.editable = [](int col) { return col == KODE || col == BOX || col == QTY; };
    grid.qtyCol = QTY;
    grid.escAsks = false;
    grid.CHKISI = [this](Value& v, int col) {
      cellsEdited.push_back(col);
      Line& line = lines[size_t(IDX - 1)];
      if (col == KODE) {
        setAt(line, NAMA, std::string("KRAKER    "));
        return true;
      }
      if (col == BOX) {
        // Written before the stock is checked, as the screens do.
        setAt(line, BOX, v);
        setAt(line, QTY, std::get<double>(v) * 24);
      }
      if (numAt(line, QTY) > 240) {
        PESAN("Stock Tidak Cukup");
        return false;
      }
      return true;
    };
  }
  // Runs the grid over the keys; the line as it stood when the grid ended.
  Line run(console::Headless& keys, std::string_view typed) {
    keys.typeText(typed);
    lines = {grid.blankLine(1)};
    runGrid(lines, grid);
    EXPECT_EQ(keys.pending(), 0u) << typed;
    return lines[0];
  }
};

}  // namespace

TEST(EntryGrid, ARefusedCellKeepsTheLinesPreviousValues) {
  struct Case {
    const char* what;
    const char* typed;
    double box, qty;
  } cases[] = {
      // Code, Enter lands on the boxes (the name is passed over); 11 boxes
      // are refused; the refusal closed with a blank, then Esc leaves the cell.
      {"refused, then left", "BJ1\r11\r \x1b\x1b", 0, 0},
      // After the refusal a quantity is typed: no box count stays behind.
      {"refused, then a quantity", "BJ1\r11\r \r48\r\x1b", 0, 48},
      // The key that closed the refusal starts the corrected count.
      {"refusal closed by the next digit", "BJ1\r11\r2\r\r\x1b", 2, 48},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    console::Headless& keys = console::useHeadless();
    Screen s;
    const Line line = s.run(keys, c.typed);
    EXPECT_EQ(numAt(line, BOX), c.box);
    EXPECT_EQ(numAt(line, QTY), c.qty);
    EXPECT_EQ(textAt(line, NAMA), "KRAKER    ");
  }
}

TEST(EntryGrid, EnterAndTypingPassOverColumnsThatAreOnlyShown) {
  console::Headless& keys = console::useHeadless();
  Screen s;
  // Code, then "3" typed with the cursor moved back onto the name column:
  // it goes to the boxes.
  const Line line = s.run(keys, std::string("BJ1\r") + char(key::LEFT) + "3\r\x1b");
  EXPECT_EQ(numAt(line, BOX), 3);
  EXPECT_EQ(numAt(line, QTY), 72);
  EXPECT_EQ(s.cellsEdited, (std::vector<int>{KODE, BOX}));
}
