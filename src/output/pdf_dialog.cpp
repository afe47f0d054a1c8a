/*
 * Asks for a font size in a box and restores the screen. It then exports the series through
 * writeSeriesPdf and reports the outcome on the message line.
 */
#include <filesystem>

#include "platform/console/console.h"
#include "output/notice.h"
#include "output/panel.h"
#include "output/pdf_export.h"
#include "ui/get.h"

namespace bjadi::output {

void SAVETOPDF(const std::string& base, int pages) {
  auto& con = console::screen();
  console::Region saved = con.saveScreen();
  drawPanel(8, 22, 13, 56, "W+/RB",
            {"       SIMPAN ke FILE PDF        ", std::string(33, ' '), " Ukuran Font :                   ",
             std::string(33, ' ')},
            "gr+/rb");
  double size = 10;
  // The size starts at 10, and GET edits it in place through the 99.99 picture.
  ui::GET({11, 38, &size, "99.99", "gr+/rb,gr+/rb", {}, {}, 0});
  con.restore(saved);
  const std::string file = pdfFileName(base);
  PdfResult result = writeSeriesPdf(base, pages, size, file);
  // NoDocument means no document was begun, so the file is not checked.
  if (result == PdfResult::NoDocument) {
    notice(" Pdf could not been created!");
    return;
  }
  // A failed save is a failure even where an earlier export left a file.
  std::error_code ec;
  if (result == PdfResult::Written && std::filesystem::exists(file, ec)) notice("PDF File <" + file + "> is Created!");
  else notice("file PDF! tidak bisa terbentuk");
}

}  // namespace bjadi::output
