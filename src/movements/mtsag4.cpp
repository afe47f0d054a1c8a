// "Mutasi belum real": transfers still in transit.
#include "common/dates.h"
#include "movements/report_pages.h"
#include "movements/transfer_lists.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "ui/draw.h"
#include "ui/entry/entry_tables.h"
#include "ui/get.h"

namespace bjadi::movements {

namespace mtsag4 {

// The list as report pages.
void CETAKMUTASIBELUMREAL(const std::string& code, const Date& from, const Date& to, int perPage) {
  // The open transfers for the code and date range are laid out perPage lines to a page; the code
  // and dates also go to the page builder.
  auto pages = openTransferPages(openTransfers(code, from, to), code, from, to, perPage);
  // Output is 87 columns wide under the name "MUTASI", with "S" as the extra output argument.
  outputPages(pages, 87, "MUTASI", "S");
}

}  // namespace mtsag4

void MTSAG4() {
  auto ws = ui::entry::branchAccess("G", "3", "4");
  if (!ws) return;
  if (!ui::entry::openDocumentTables(ws->branch)) return;
  auto& con = console::screen();
  const std::string fieldColour = std::string(con.pick("W+/bg,W+/r", "W/w,W+/n"));
  // Declared outside the loop, so the code, dates and lines per page keep their values from one
  // report to the next.
  std::string code(10, ' ');
  Date from = common::today(), to = from;
  double perPage = 50;
  for (;;) {
    ui::ISHADOW(5, 20, 13, 59, con.pick("W+/bg", "W/w"));
    ui::CENTER(6, "MUTASI ANTAR GUDANG BELUM REAL");
    con.say(8, 26, "Kode        :");
    con.say(9, 26, "TANGGAL     :");
    con.say(10, 26, "s/d TANGGAL :");
    con.say(11, 26, "BRS/HAL     :");
    std::vector<ui::GetField> fields(4);
    fields[0] = {8, 40, &code, "@!", fieldColour, {}, {}, 10};
    fields[1] = {9, 40, &from, "", fieldColour, {}, {}, 0};
    fields[2] = {10, 40, &to, "", fieldColour, {}, {}, 0};
    fields[3] = {11, 40, &perPage, "99", fieldColour, {}, {}, 0};
    // Only Escape ends the screen; a blank code is still reported, trimmed to an empty string.
    if (ui::READ(fields) == key::ESC) break;
    mtsag4::CETAKMUTASIBELUMREAL(ui::trim(code), from, to, int(perPage));
  }
  ui::entry::closeTables();
}

}  // namespace bjadi::movements
