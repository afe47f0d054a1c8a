/*
 * Runs the idle banner: saves the screen, colour and cursor state, then scrolls the upper-cased
 * banner strip one column per 0.1-second wait until a key arrives, and puts all three back.
 */
#include "shell/saver.h"

#include "platform/console/console.h"
#include "shell/banner_font.h"
#include "base/value.h"

namespace bjadi::shell {

void SAVER(std::string_view text) {
  if (text.empty()) return;
  auto& con = console::screen();
  const std::string colour = con.color();
  const bool cursor = con.cursorVisible();
  console::Region saved = con.saveScreen();
  con.setColor("w/n");
  con.clearScreen();
  auto strip = bannerStrip(base::upper(text));
  con.showCursor(false);
  const uint8_t attr = console::colorAttr("w/n");
  for (;;) {
    for (int r = 0; r < kBannerRows; ++r) {
      con.write(11 + r, 0, std::string_view(strip[r]).substr(0, 79), attr);
      // Rotating every row by one character, with the first character moved to the end, makes the
      // 79 visible columns scroll leftward without end.
      strip[r] = strip[r].substr(1) + strip[r][0];
    }
    if (con.waitKey(0.1) != key::NONE) break;
  }
  con.restore(saved);
  con.showCursor(cursor);
  con.setColor(colour);
}

}  // namespace bjadi::shell
