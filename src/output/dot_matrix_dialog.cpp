/*
 * Runs the dot-matrix printing dialog: it reads the page range, the copies and the pause flag,
 * asks for confirmation, then prints through printDotMatrixRun to rawPrinterTarget. The screen
 * under the panel is saved first and restored on every path.
 */
#include <cstdlib>

#include "platform/console/console.h"
#include "output/cetlapor.h"
#include "output/dot_matrix.h"
#include "output/notice.h"
#include "output/page_range.h"
#include "output/panel.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::output {

bool printDotMatrix(const std::string& base, int pages, const std::string& title, int margin) {
  auto& con = console::screen();
  console::Region saved = con.saveScreen();
  drawPanel(8, 22, 15, 56, "W+/RB",
            {" -= CETAK LAPORAN KE PRINTER =-  ", std::string(33, ' '), "     Halaman :                   ",
             "     Copy    :                   ", "     Stop    :                   ", std::string(33, ' ')},
            "W+/RB");
  std::string range = defaultPageRange(pages);
  double copies = 1;
  bool stop = false;
  bool printed = false;
  std::vector<ui::GetField> fields(3);
  fields[0] = {11, 38, &range, "@K", "", {}, {}, 0};
  // Copies must be at least 1.
  fields[1] = {12, 38, &copies, "9999", "", [&] { return copies >= 1; }, {}, 0};
  fields[2] = {13, 38, &stop, "Y", "", {}, {}, 0};
  int last = ui::READ(fields);
  // The range is parsed even after Esc but used only when the entries were accepted and the range
  // is worth printing.
  PageRange r = parsePageRange(range, pages);
  if (last != key::ESC && r.worth &&
      ui::PESAN("[Enter] Cetak " + title + " kePrinter, lainnya batal") == key::ENTER) {
    std::string target = rawPrinterTarget();
    print::RawPort port(target);
    auto pause = [&] {
      // With the pause flag off, printing never stops; with it on, each page ends with a prompt
      // where Esc stops the run.
      return !stop || ui::PESAN("Tekan sembarang tombol untuk lanjut, [Esc] batal") != key::ESC;
    };
    // A fractional copy count is truncated.
    bool ok = printDotMatrixRun(port, base, r.list(pages), static_cast<int>(copies), margin, pages, pause);
    printed = ok;
    if (!ok) notice(port.error());
    else if (std::getenv("BJADI_RAW_PRINTER") == nullptr) notice("Dicetak ke file " + target);
  }
  con.restore(saved);
  return printed;
}

}  // namespace bjadi::output
