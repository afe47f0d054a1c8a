// A small program on the console kit for the pseudo-terminal test: a framed
// box with a field; what was typed is shown under it; a key ends it.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/console/console.h"
#include "ui/draw.h"
#include "ui/get.h"

using namespace bjadi;

int main() {
  try {
    console::useTerminal();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  auto& s = console::screen();
  s.setColor("w/n");
  s.clearScreen();
  ui::ISHADOW(5, 10, 12, 60, s.pick("W+/bg", "W/w"), true, false, true);
  ui::SHADOW(14, 10, 17, 60, "gr+/b");
  s.say(7, 12, "Kode Barang :");
  ui::WARNING("Demo konsol bjadi", "Gr+/r");
  s.setColor("W+/bg");
  std::string code(10, ' ');
  int last = ui::GET({.row = 7, .col = 26, .target = &code, .picture = "@!", .colour = "Gr+/br,R/w"});
  s.say(15, 12, "Diketik: " + code + (last == key::ESC ? " (Esc)" : ""), "gr+/b");
  s.waitKey(0);
  console::endTerminal();
  return 0;
}
