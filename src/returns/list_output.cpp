/*
 * Shared pieces of the returns list screens. readBoxForm draws a shadowed box, writes each label
 * on its own row from firstRow, and reads all the matching fields in one READ. perPageAccepted
 * refuses fewer than one line per page. outputReport shows a wait message, builds the report into
 * a series sink, restores the screen and hands the series base and page count to CETLAPOR.
 */
#include "returns/list_output.h"

#include "platform/console/console.h"
#include "output/cetlapor.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::returns {

bool readBoxForm(const BoxForm& box, const std::vector<FormField>& fields) {
  auto& con = console::screen();
  ui::ISHADOW(box.top, box.left, box.bottom, box.right, con.pick(box.boxColour, box.monoColour));
  ui::CENTER(box.titleRow, box.title);
  const std::string colour(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  std::vector<ui::GetField> gets;
  int row = box.firstRow;
  for (const auto& f : fields) {
    con.say(row, box.labelCol, f.label);
    gets.push_back({row, box.fieldCol, f.target, f.picture, colour, {}, {}, f.width});
    ++row;
  }
  return ui::READ(gets) != key::ESC;
}

bool perPageAccepted(double perPage) {
  if (perPage >= 1) return true;
  ui::PESAN("Baris per halaman minimal 1", "gr+/r");
  return false;
}

void outputReport(int width, const std::string& title, int margin,
                  const std::function<void(reports::PageSink&)>& build) {
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
  std::string base;
  int pages = 0;
  {
    reports::SeriesSink sink;
    if (sink.base().empty()) {
      con.restore(saved);
      return;
    }
    build(sink);
    // The base and page count are copied out before the block ends, so the sink is already
    // destroyed when CETLAPOR reads the series.
    base = sink.base();
    pages = sink.pages();
  }
  con.restore(saved);
  output::CETLAPOR(base, width, pages, title, margin);
}

}  // namespace bjadi::returns
