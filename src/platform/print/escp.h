// ESC/P output for dot-matrix printers: the control codes of the line
// letters and the byte layout of a printed page.
#pragma once

#include <string>
#include <string_view>

namespace bjadi::print {

// Codes sent before a line, for the letters of `codes` in the order N C S L B M G H.
std::string escpBefore(std::string_view codes);
// Codes sent after a line, in the order C S L B M G H.
std::string escpAfter(std::string_view codes);

// CR LF, `margin` blanks, the before codes, the text without trailing
// blanks, the after codes.
std::string escpLine(std::string_view text, std::string_view codes, int margin);

// CR LF, `margin` blanks, the footer (wrapped in SI .. DC2 when condensed),
// then form feed and CR to eject the page.
std::string escpFooter(std::string_view footer, int margin, bool condensed);

std::string rtrim(std::string_view text);

}  // namespace bjadi::print
