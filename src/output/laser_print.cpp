/*
 * Prints a report series on a laser printer through the installed printers. After a printer is
 * chosen and checked, the panel reads the page range and copies. For each chosen page, one sheet
 * is rendered to a PDF in the report directory, handed to printPdf and then removed. The layout
 * comes from laserLayout with the margins current at the time of printing.
 */
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/console/console.h"
#include "platform/print/cups_printers.h"
#include "platform/print/laser_pdf.h"
#include "output/cetlapor.h"
#include "output/laser_layout.h"
#include "output/margins.h"
#include "output/notice.h"
#include "output/page_range.h"
#include "output/panel.h"
#include "output/printer_pick.h"
#include "output/report_dir.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::output {

bool PRINTWINDOWS(const std::string& base, int width, bool landscape, int pages, bool signature) {
  print::PrinterList printers = print::installedPrinters();
  if (printers.names.empty()) {
    notice("No printers installed - Cannot continue");
    return false;
  }
  int chosen = pickPrinter(printers.names, printers.defaultIndex);
  // A negative choice means the pick was cancelled.
  if (chosen < 0) return false;
  const std::string printer = printers.names[static_cast<size_t>(chosen)];
  if (!print::printerAvailable(printer)) {
    notice("Cannot Create Printer");
    return false;
  }
  auto& con = console::screen();
  console::Region saved = con.saveScreen();
  drawPanel(8, 22, 15, 56, "gr+/rb",
            {"      CETAK KE PRINTER LASER     ", std::string(33, ' '), padLeft("Halaman :", 14) + std::string(19, ' '),
             padLeft("Copy :", 14) + std::string(19, ' '), padLeft("Font :", 14) + std::string(19, ' '),
             std::string(33, ' ')},
            "gr+/rb");
  // The font is only shown; it is not a field.
  con.write(13, 38, "Lucida Console", console::colorAttr("gr+/rb"));
  std::string range = defaultPageRange(pages);
  double copies = 1;
  bool printed = false;
  std::vector<ui::GetField> fields(2);
  fields[0] = {11, 38, &range, "@K", "", {}, {}, 0};
  fields[1] = {12, 38, &copies, "999", "", [&] { return copies >= 1; }, {}, 0};
  int last = ui::READ(fields);
  // Margins are read here, so changes made through SETMGRN apply to the next print.
  const Margins m = currentMargins();
  const LaserLayout layout = laserLayout(width, landscape, m.left, m.right);
  PageRange r = parsePageRange(range, pages);
  if (r.worth && last != key::ESC && ui::PESAN("Tekan ENTER untuk Cetak", "Gr+/r") == key::ENTER) {
    printed = true;
    // One file name per process, reused and removed for each page.
    const auto sheet = reportDirectory() / ("laser-" + std::to_string(::getpid()) + ".pdf");
    for (int page : r.list(pages)) {
      std::string error;
      print::JobOptions options;
      options.title = "Win_Prn(Doc name in Printer Properties)";
      // Each page is its own job, and `copies` applies to that job, so the copies of a page come
      // out before the next page.
      options.copies = static_cast<int>(copies);
      options.landscape = landscape;
      // printPdf runs only when rendering succeeded, and only a positive result counts as printed.
      bool ok = print::renderLaserPdf({laserPage(readPage(base, page), layout, page, pages, signature)}, sheet, error) &&
                print::printPdf(printer, sheet, options, error) > 0;
      if (!ok) notice("StartDoc() failed");
      // One failed page makes the result false, but the remaining pages are still tried.
      printed = printed && ok;
      std::error_code ec;
      // Removal errors go into `ec` and are ignored.
      std::filesystem::remove(sheet, ec);
    }
  }
  con.restore(saved);
  return printed;
}

}  // namespace bjadi::output
