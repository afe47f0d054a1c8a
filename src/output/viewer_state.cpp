/*
 * Holds the viewer's key handling and its line colours. move changes one field of the state per
 * key, each kept within its bounds, and lineColour maps a line's detek letters to a colour string.
 */
#include <algorithm>

#include "platform/console/keys.h"
#include "output/viewer.h"

namespace bjadi::output {

bool ViewState::move(int k) {
  // Panning works only for reports of at least 80 columns. offset stays in 1..width-79 so the 80
  // shown columns stay inside the report; e.g. width 132 gives offsets 1..53.
  const bool wide = width >= 80;
  const int lastScroll = std::max(header, lines - 23 + header);  // last line on row 23
  switch (k) {
    case '+': frozen = std::min(79, frozen + 1); break;
    case '-': frozen = std::max(0, frozen - 1); break;
    // Raising header also raises scroll to it, so the scrolling area never starts at a line
    // already shown in the heading.
    case key::CTRL_PLUS: header = std::min(23, header + 1); scroll = std::max(scroll, header); break;
    case key::CTRL_MINUS: header = std::max(1, header - 1); break;
    case key::HOME: case key::CTRL_HOME: if (wide) offset = 1; break;
    case key::END: case key::CTRL_END: if (wide) offset = width - 79; break;
    case key::LEFT: if (wide) offset = std::max(1, offset - 1); break;
    case key::RIGHT: if (wide) offset = std::min(width - 79, offset + 1); break;
    case key::CTRL_LEFT: if (wide) offset = std::max(1, offset - 10); break;
    case key::CTRL_RIGHT: if (wide) offset = std::min(width - 79, offset + 10); break;
    case key::UP: scroll = std::max(header, scroll - 1); break;
    case key::DOWN: if (scroll < lastScroll) ++scroll; break;
    case key::PGUP: scroll = std::max(header, scroll - 20); break;
    case key::PGDN: if (scroll < lastScroll) scroll = std::min(lastScroll, scroll + 20); break;
    case key::CTRL_PGUP: if (page > 1) { --page; scroll = header; } break;
    case key::CTRL_PGDN: if (page < pages) { ++page; scroll = header; } break;
    default: return false;
  }
  return true;
}

std::string lineColour(const std::string& detek) {
  static const struct { char letter; const char* colour; } kColours[] = {
      {'r', "r+/n"}, {'g', "g+/n"}, {'b', "b+/n"}, {'y', "gr+/n"}, {'m', "rb+/n"}, {'o', "bg+/n"}};
  for (const auto& c : kColours)
    if (detek.find(c.letter) != std::string::npos) return c.colour;
  return "w/n";
}

}  // namespace bjadi::output
