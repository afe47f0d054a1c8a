// The screen viewer of a report series: one page at a time, scrolling,
// panning, frozen columns and heading rows, page jumps, printing the shown
// page, a help window and a running clock.
#pragma once

#include <string>
#include <vector>

#include "output/series.h"

namespace bjadi::output {

// What the viewer shows; the keys change it.
struct ViewState {
  int pages = 1;   // N
  int width = 80;  // W
  int page = 1;    // P
  int offset = 1;  // O
  int frozen = 0;  // F
  int header = 1;  // H
  int scroll = 1;  // S: first line of the scrolling area
  int lines = 0;   // lines of the current page

  // Applies one movement key; true when the key was one of them. A page
  // change sets `page` and resets `scroll` to `header`.
  bool move(int key);
};

// Draws the state and the page's lines on the screen (not the clock).
void drawView(const ViewState& state, const std::string& tableName, const std::vector<PageLine>& lines);

// The DETEK colour of a line on screen.
std::string lineColour(const std::string& detek);

// Runs the viewer until Esc; the screen and colour come back afterwards.
void viewReport(const std::string& base, int width, int pages, int frozen, int headerRows);

}  // namespace bjadi::output
