// Drawing primitives: framed boxes with a 3-D edge and a shadow, centred
// text, values at a position, the message line without wait, the spinner.
// They draw on console::screen() in the colours given, or in its current
// colour when a colour argument is left empty.
//
// Names: the routines keep the system's names. `_CENTER` is spelt CENTER_
// because names beginning with "_" and a capital letter are reserved in C++.
#pragma once

#include <string>
#include <string_view>

#include "base/value.h"

namespace bjadi::ui {

// Framed box: clears the rectangle in `colour`, draws a single (double when
// `dbl`) frame whose top and left edges are light and right and bottom dark
// (`raised`), or the reverse; `colour` stays current. A shadow (the strips
// right and below, darkened, characters kept, clipped at the screen edge) is
// drawn unless `noShadow`.
void ISHADOW(int top, int left, int bottom, int right, std::string_view colour = {}, bool raised = true,
             bool noShadow = false, bool dbl = false);
// Plain single-line box with shadow; `colour` stays current.
void SHADOW(int top, int left, int bottom, int right, std::string_view colour = {});

// Where centred text starts: at 40 - length/2 on the screen, at
// left + (right-left)/2 - length/2 between two columns, the fraction of the
// whole dropped (odd lengths start half a column left of the middle).
int centredColumn(int length);
int centredColumn(int left, int right, int length);

// Text centred on the row (centredColumn). TENGAH's
// colour defaults to "W"; CENTER uses the current colour when none is given.
bool TENGAH(int row, std::string_view text, std::string_view colour = "W");
bool CENTER(int row, std::string_view text, std::string_view colour = {});
// Centred between two columns (centredColumn(left, right, length)).
void CENTER_(int left, int right, int row, std::string_view text);

// Writes the value at the position in `colour` (current when empty); through
// the picture when `formatted`.
void CETAK(int row, int col, const base::Value& value, std::string_view colour = {}, std::string_view picture = {},
           bool formatted = false);

// Clears row 24 in `colour` (current when empty) and writes the text centred;
// does not wait. The colour stays current.
void WARNING(std::string_view text, std::string_view colour = {});

// One step of the spinner at the position ("-", "\", "|", "/" in "br+/b").
bool TEST(int& counter, int row, int col);

}  // namespace bjadi::ui
