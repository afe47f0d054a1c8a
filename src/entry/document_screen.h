// The document entry screen: one routine runs what every document screen
// does, so a new screen only describes itself.
//
//   frame   draw the header box and the grid box
//   fresh   start a new document: header values as proposed, no lines
//   fields  the header form (number first); Esc in it ends the screen
//   leave   read after the form: true ends the screen (an empty number)
//   ready   read after the form: false shows the form again (for example
//           two warehouses that are the same)
//   grid    the line grid with the screen's cell check and save (SAVING)
//
// The loop: frame, fresh, fields; then the entry line is added after the
// lines the number loaded (not past the grid's line limit) and the grid runs
// until the document is saved or abandoned; then a fresh form again. The
// tables are closed when the screen ends.
//
// How a screen is written on it (see movements/mtsag1_transfer_out.cpp):
// a struct holding the header values and the lines, the cell check and
// save as functions of it, and a DocumentScreen filled with lambdas over it
// (bindScreen below ties the lines, the cell check and the save).
// A screen that numbers its documents saves through DocumentNumber
// (document_number.h).
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "entry/entry_grid.h"
#include "ui/get.h"

namespace bjadi::entry {

struct DocumentScreen {
  std::function<void()> frame;
  std::function<void()> fresh;
  std::function<std::vector<ui::GetField>()> fields;
  std::function<bool()> leave;        // default: never
  std::function<bool()> ready;        // default: always
  // Before the grid; default: the entry line appended (see above).
  std::function<void()> beforeGrid;
  // A screen whose lines are fields of its form (no grid): called after
  // the form instead of the grid, also when it was left with Esc (`esc`);
  // it saves as the screen needs. True ends the screen, false shows the
  // form again (fresh keeps what was typed when the screen wants that).
  std::function<bool(bool esc)> formDone;
  Lines* lines = nullptr;
  EntryGrid grid;
};

// Runs the screen until Esc in its form (or `leave`); closes every table.
void runDocumentScreen(DocumentScreen& screen);

// Points the screen at the lines of `s` and sets the grid's cell check, what
// it shows beside the current line (none when empty) and its save, each a
// function of `s`.
template <class State>
void bindScreen(DocumentScreen& screen, State& s, bool (*check)(State&, base::Value&, int),
                std::type_identity_t<std::function<void(State&)>> show, bool (*save)(State&)) {
  screen.lines = &s.lines;
  screen.grid.CHKISI = [&s, check](base::Value& v, int col) { return check(s, v, col); };
  if (show) screen.grid.SISASTOCK = [&s, show] { show(s); };
  screen.grid.SAVING = [&s, save] { return save(s); };
}

}  // namespace bjadi::entry
