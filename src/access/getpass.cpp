#include <string>

#include "access/kunci.h"
#include "platform/console/console.h"

namespace bjadi::access {

std::string GETPASS(int row, int col, std::string_view colour) {
  auto& con = console::screen();
  const uint8_t attr = console::colorAttr(colour);
  const size_t kMax = 10;
  con.write(row, col, std::string(kMax, ' '), con.standard());
  con.showCursor(false);
  std::string text;
  while (text.size() < kMax) {
    const int markCol = col + static_cast<int>(text.size());
    con.put(row, markCol, 254, con.standard());
    int k = con.waitKey();
    con.put(row, markCol, ' ', con.standard());
    if (k == key::ENTER) break;
    if (k == key::ESC) {
      text.clear();
      break;
    }
    if (k == key::BS) {
      if (!text.empty()) text.pop_back();
    } else if (k >= 32 && k <= 126) {
      text += static_cast<char>(k);
    }
    con.write(row, col, std::string(text.size(), '*') + ' ', attr);
  }
  con.put(row, col + static_cast<int>(text.size()), ' ', con.standard());
  con.showCursor(true);
  return text;
}

}  // namespace bjadi::access
