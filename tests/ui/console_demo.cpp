// A small program on the console kit for the pseudo-terminal test: a framed
// box with a field; what was typed is shown under it; a key ends it.
// `console_demo form`: a number and a page length, refused once after the
// form (as a print form refuses a number that is no document), then asked
// again.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/console/console.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

using namespace bjadi;

namespace {

int form() {
  auto& s = console::screen();
  s.say(7, 12, "Nomor   :");
  s.say(8, 12, "Brs/hal :");
  double number = 0, perPage = 50;
  for (int round = 0; round < 2; ++round) {
    number = 0;
    std::vector<ui::GetField> fields{{.row = 7, .col = 22, .target = &number, .picture = "9999"},
                                     {.row = 8, .col = 22, .target = &perPage, .picture = "99"}};
    if (ui::READ(fields) == key::ESC) break;
    if (round == 0) ui::PESAN("Nomor " + std::to_string(int(number)) + " tidak ada");
  }
  s.say(15, 12, "Diketik: " + std::to_string(int(number)) + " " + std::to_string(int(perPage)), "gr+/b");
  s.waitKey(0);
  console::endTerminal();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
  if (argc > 1 && std::string(argv[1]) == "form") return form();
  std::string code(10, ' ');
  int last = ui::GET({.row = 7, .col = 26, .target = &code, .picture = "@!", .colour = "Gr+/br,R/w"});
  s.say(15, 12, "Diketik: " + code + (last == key::ESC ? " (Esc)" : ""), "gr+/b");
  s.waitKey(0);
  console::endTerminal();
  return 0;
}
