/*
 * Reads a masked password of up to ten characters, first blanking those ten cells in the standard
 * colour so an earlier entry does not show through.
 */
#include <string>

#include "access/kunci.h"
#include "platform/console/console.h"
#include "ui/line_reader.h"

namespace bjadi::access {

std::string GETPASS(int row, int col, std::string_view colour) {
  auto& con = console::screen();
  const size_t kMax = 10;
  con.write(row, col, std::string(kMax, ' '), con.standard());
  return ui::readLineKeys(row, col, console::colorAttr(colour), {.masked = true, .maxLength = kMax, .marker = true});
}

}  // namespace bjadi::access
