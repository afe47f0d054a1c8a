// How far a long walk has come, shown where the screens show it: a text at
// a place of the bottom rows ("Halaman : 3", the item or record being read).
// The program writes it on the console and sends it to the terminal a few
// times a second at most, since the terminal is otherwise brought up to date
// only when a key is awaited; bjadi-admin shows it nowhere, or on standard
// error when asked, through a sink of its own.
#pragma once

#include <string_view>

namespace bjadi::output {

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void show(int row, int col, std::string_view text, std::string_view colour) = 0;
};

// The sink the walks report to; nullptr puts the console back.
void setProgressSink(ProgressSink* sink);

// One progress text at (row, col) in `colour`.
void PROGRESS(int row, int col, std::string_view text, std::string_view colour = "Gr+/r");

}  // namespace bjadi::output
