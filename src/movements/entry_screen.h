// What the movement entry screens draw alike: the frame of header box and
// grid box, the grid's key hint, and the remaining stock of the current line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/stock_rules.h"
#include "ui/grid.h"

namespace bjadi::movements {

// Clears the screen and draws the header box from row 1 to `headerBottom`
// with `title` centred on `titleRow` and the form's text rows from
// `firstRow` down at column `col`, then the grid's box from the row below
// the header box to row 23.
void drawEntryFrame(int headerBottom, int titleRow, std::string_view title, int firstRow, int col,
                    const std::vector<std::string>& rows);

// "Esc) Batal, F10) Simpan Del) Hapus".
ui::GridHint editHint();

// What remains in the warehouse of the item of the grid's current line (IDX)
// after the document, from the lines' figures (lineStock); nothing when no
// line is current.
std::optional<double> remainingOfCurrent(std::string_view warehouse, const std::vector<entry::LineStock>& lines);

}  // namespace bjadi::movements
