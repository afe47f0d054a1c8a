/*
 * Builds the bytes of one printed line or page footer. Each letter in a line's code string selects
 * an entry of kCodes; its before bytes precede the text and its after bytes follow it. The line
 * also starts with CR LF and a margin of blanks, and trailing blanks are trimmed from the text.
 */
#include "platform/print/escp.h"

namespace bjadi::print {
namespace {

struct Code {
  char letter;
  const char* before;
  const char* after;
};

// Table order fixes the order of the emitted codes. A letter listed twice in `codes` is still
// emitted once because lookup only tests membership. Letters not in the table are ignored.
const Code kCodes[] = {
    {'N', "\x12", ""},
    {'C', "\x0F", "\x12"},
    {'S', "\x1B\x4D", "\x1B\x50"},
    {'L', "\x0E", "\x14"},
    {'B', "\x1B\x45", "\x1B\x46"},
    {'M', "\x1B\x34", "\x1B\x35"},
    {'G', "\x1B\x2D\x31", "\x1B\x2D\x30"},
    {'H', "\x1B\x77\x31", "\x1B\x77\x30"},
};

bool has(std::string_view codes, char letter) { return codes.find(letter) != std::string_view::npos; }

}  // namespace

std::string rtrim(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && (text[n - 1] == ' ' || text[n - 1] == '\0')) --n;
  return std::string(text.substr(0, n));
}

std::string escpBefore(std::string_view codes) {
  std::string out;
  for (const Code& c : kCodes)
    if (has(codes, c.letter)) out += c.before;
  return out;
}

std::string escpAfter(std::string_view codes) {
  std::string out;
  for (const Code& c : kCodes)
    if (has(codes, c.letter)) out += c.after;
  return out;
}

std::string escpLine(std::string_view text, std::string_view codes, int margin) {
  std::string out = "\r\n";
  // A negative margin is treated as zero.
  out.append(margin > 0 ? margin : 0, ' ');
  out += escpBefore(codes);
  out += rtrim(text);
  out += escpAfter(codes);
  return out;
}

std::string escpFooter(std::string_view footer, int margin, bool condensed) {
  std::string out = "\r\n";
  out.append(margin > 0 ? margin : 0, ' ');
  if (condensed) out += '\x0F';
  out += footer;
  if (condensed) out += '\x12';
  out += "\x0C\r";
  return out;
}

}  // namespace bjadi::print
