/*
 * Offers the destinations for a finished report series and deletes the series on every path out.
 * The menu is shown again after the viewer, and every other choice leads to one output, or none,
 * and then the exit.
 */
#include "output/cetlapor.h"

#include "platform/console/console.h"
#include "output/pdf_export.h"
#include "output/series.h"
#include "output/viewer.h"
#include "ui/message.h"

namespace bjadi::output {

bool CETLAPOR(const std::string& base, int width, int pages, const std::string& title, int margin, int frozen,
              int headerRows, bool signature) {
  // Zero or negative pages: no menu, just deletion.
  if (pages <= 0) {
    deleteSeries(base);
    return false;
  }
  bool printed = false;
  for (;;) {
    int choice = ui::ALERT("Laporan Mau Dicetak Ke",
                           {"Monitor", "Printer", "Printer Laser", "Simpan TXT", "Simpan PDF", "Batal"}, "W+/RB");
    // The viewer returns to the menu, so viewing can be repeated before printing.
    if (choice == 1) {
      viewReport(base, width, pages, frozen, headerRows);
      continue;
    }
    if (choice == 2) {
      printed = printDotMatrix(base, pages, title, margin);
    } else if (choice == 3) {
      // Reports wider than 130 columns go out in landscape.
      printed = PRINTWINDOWS(base, width, width > 130, pages, signature);
    } else if (choice == 4) {
      copyToTextFile(base, pages);
    } else if (choice == 5) {
      SAVETOPDF(base, pages);
    }
    // Any value that matches no branch, such as Batal, ends without output and with false.
    break;
  }
  deleteSeries(base);
  console::screen().showCursor(true);
  return printed;
}

}  // namespace bjadi::output
