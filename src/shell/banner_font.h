// The idle screen's banner font: glyphs 6 rows high, 4 to 8 columns wide,
// drawn with the left-half block (221) and a light-shade (176) edge, for
// A-Z, 0-9, blank, ".", ",", "!" and "-". Any other character is the blank
// glyph.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace bjadi::shell {

inline constexpr int kBannerRows = 6;

// The six CP437 rows of one character's glyph (all of one width).
std::array<std::string, kBannerRows> bannerGlyph(char c);
// The banner strip of a text: per row, 80 blanks followed by the glyph rows
// of every character (the text upper-cased).
std::array<std::string, kBannerRows> bannerStrip(std::string_view text);

}  // namespace bjadi::shell
