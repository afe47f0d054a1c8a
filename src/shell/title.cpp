/*
 * Draws the start-up title screen: the block-letter title with a drop shadow, two shadowed boxes,
 * the menu bar and the company lines taken from STP[1] to STP[4].
 */
#include "platform/console/console.h"
#include "shell/menu.h"
#include "base/runstate.h"
#include "shell/startup.h"
#include "ui/draw.h"
#include "base/value.h"

namespace bjadi::shell {
namespace {

// "Barang Jadi" in block letters, eight rows; '#' is one full block.
const char* const kTitleLetters[8] = {
    "######                                       ####   ##     #   ",
    "##   ##                                        ##   ##     #   ",
    "##   ##  ####  ## ###  ####  #####   #####     ##  ####  #### #",
    "######      ## ###  ##    ## ##  ## ##  ##     ## ## ## ## ## #",
    "##   ##  ##### ##      ##### ##  ## ##  ##     ## ## ## ## ## #",
    "##   ## ##  ## ##     ##  ## ##  ##  #####  ## ## ## ## ## ## #",
    "######   ##### ##      ##### ##  ##     ##   ###   ####  #### #",
    "                                    #####                      ",
};

}  // namespace

void titleScreen() {
  auto& con = console::screen();
  const auto& s = base::state();
  con.setColor("n/bg");
  con.clearScreen();
  con.showCursor(false);
  const uint8_t block = console::colorAttr("br/");
  // The shadow pass runs first, one row down and one column right of the letters, so the second
  // pass overdraws it where they overlap; character 219 is the full block.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; kTitleLetters[r][c]; ++c)
      if (kTitleLetters[r][c] == '#') con.put(9 + r + 1, 1 + c + 1, 219, console::SHADOW_ATTR);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; kTitleLetters[r][c]; ++c)
      if (kTitleLetters[r][c] == '#') con.put(9 + r, 1 + c, 219, block);
  ui::ISHADOW(1, 1, 3, 78, "n/bg", true, true);
  ui::ISHADOW(18, 1, 22, 78, "n/bg", true, true);
  HEAD(2, 2);  // the menu bar, as the main menu will show it
  // STP values are padded, so each is trimmed before centring; STP[2] and STP[3] share row 20.
  ui::CENTER(19, base::trim(s.STP[1]), "Gr+/bg");
  ui::CENTER(20, base::trim(s.STP[2]) + " " + base::trim(s.STP[3]), "Gr+/bg");
  ui::CENTER(21, base::trim(s.STP[4]), "Gr+/bg");
}

}  // namespace bjadi::shell
