// Code page 437 <-> Unicode: the screen model keeps CP437 bytes (box lines,
// blocks, shades, arrows) and the terminal shows their Unicode glyphs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bjadi::console {

// The glyph of each byte (0..31 and 127 are the classic screen glyphs).
char32_t cp437ToUnicode(uint8_t byte);
// The byte showing this character, or -1 when code page 437 has none.
int unicodeToCp437(char32_t ch);
// UTF-8 of CP437 text.
std::string cp437ToUtf8(std::string_view cp437);
// CP437 of UTF-8 text; characters without a CP437 byte become '?'.
std::string utf8ToCp437(std::string_view utf8);
// Appends one character as UTF-8.
void appendUtf8(std::string& out, char32_t ch);

}  // namespace bjadi::console
