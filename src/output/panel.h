// The framed boxes of the report dialogs: a box and its centred text lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bjadi::output {

// Box from (top, left) to (bottom, right) in `boxColour`; the lines, each
// centred on the screen and cut at the frame, from row top + 1 on in
// `textColour`.
void drawPanel(int top, int left, int bottom, int right, std::string_view boxColour,
               const std::vector<std::string>& lines, std::string_view textColour);

// The text padded on the left to `width` characters.
std::string padLeft(const std::string& text, size_t width);

}  // namespace bjadi::output
