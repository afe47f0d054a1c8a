// Reading and writing the elements of an entry line (1-based, as the line
// shapes of the movement screens number them).
#pragma once

#include <string>

#include "ui/grid.h"

namespace bjadi::entry {

using Line = ui::GridRow;
using Lines = ui::GridRows;

// Element n as a number (0 for anything that is not a number).
double numAt(const Line& line, int n);
// Element n as text (empty for anything that is not text).
std::string textAt(const Line& line, int n);
Date dateAt(const Line& line, int n);
// Sets element n, growing the line when needed.
void setAt(Line& line, int n, base::Value value);
// True when the element holds no text but blanks.
bool blankAt(const Line& line, int n);

}  // namespace bjadi::entry
