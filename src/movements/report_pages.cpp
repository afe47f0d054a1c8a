/*
 * Turns finished text pages into a report series, and sends raw bytes to the dot-matrix port.
 * outputPages writes each page into its own report file named from one base name, one appended
 * record per line, then passes the page count to CETLAPOR. printRaw opens, writes and closes the
 * raw port, and reports either the target or the port's error on the message line.
 */
#include "movements/report_pages.h"

#include "platform/console/console.h"
#include "platform/print/raw_port.h"
#include "output/dot_matrix.h"
#include "output/cetlapor.h"
#include "output/series.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::movements {

bool outputPages(const std::vector<Page>& pages, int width, const std::string& title,
                 std::string_view detek, int titleLines, std::string_view titleDetek) {
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
  const std::string base = output::LCIPTAFILE();
  if (base.empty()) return false;
  int written = 0;
  for (const auto& page : pages) {
    // The counter also advances for a page whose file could not be created, so every file name
    // matches its page's position. CETLAPOR receives this count.
    ++written;
    if (!output::BUATLAPORAN(output::pageName(base, written), written, true, "lapor")) continue;
    dbf::Area& lapor = store::db().current();
    int n = 0;
    for (const auto& line : page) {
      store::APP_REC();
      lapor.replace("LAP", line);
      // The first titleLines lines of a page get titleDetek and the rest get detek; n restarts on
      // every page.
      lapor.replace("DETEK", n++ < titleLines ? titleDetek : detek);
      lapor.unlock();
    }
    store::db().close("lapor");
  }
  con.restore(saved);
  return output::CETLAPOR(base, width, written, title);
}

void printRaw(const std::string& bytes) {
  ui::PESAN("Siapkan printer, Tekan Sembarang tombol");
  print::RawPort port(output::rawPrinterTarget());
  // Open, write and close run in turn, and the first failure skips the remaining steps before its
  // error is shown.
  if (!port.open() || !port.write(bytes) || !port.close())
    ui::PESAN(port.error());
  else
    ui::WARNING("Dicetak ke " + port.target());
}

}  // namespace bjadi::movements
