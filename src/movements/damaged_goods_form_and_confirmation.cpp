// CNPBJR, RNPBJR: the damaged-goods note's printed form ("Cetak Form") and
// production's confirmation of a note ("Realisasi NPBJR").
#include "movements/damaged_goods.h"
#include "movements/npbjr_common.h"
#include "movements/report_pages.h"
#include "movements/transfer_screen.h"
#include "platform/console/console.h"
#include "reports/report_screen.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace npbjr {
namespace {

// The form as the dot-matrix printer receives it: elite pitch, the title in
// double width, pica again after the signatures, a form feed per page.
std::string printerBytes(const std::vector<Page>& pages) {
  std::string out;
  for (const auto& p : pages) {
    out += "\x1B\x4D\x0E" + p[0] + "\x14\x1B\x4D\r\n";
    for (size_t i = 2; i < p.size(); ++i) out += p[i] + "\r\n";
    out += "\x1B\x50\f";
  }
  return out;
}

// Asks the number in a box; false on Esc or an empty number.
bool readNumber(const char* title, bool withPerPage, bool printOnly, Header& header, Lines& lines, double& perPage) {
  auto& con = console::screen();
  ui::ISHADOW(6, 16, 11, 63, con.pick("W+/bg", "W/w"));
  ui::CENTER(7, title);
  con.say(8, 22, "NOMOR   : ");
  if (withPerPage) con.say(9, 22, "BRS/HAL : ");
  const std::string colour = fieldColour();
  std::vector<ui::GetField> fields;
  fields.push_back({8, 34, &header.number, "@!", colour,
                    [&] { return GETDATA(header.number, header, lines, printOnly); }, {}, 10});
  if (withPerPage) fields.push_back({9, 34, &perPage, "99", colour, {}, {}, 0});
  return ui::READ(fields) != key::ESC && !base::trim(header.number).empty();
}

}  // namespace
}  // namespace npbjr

void CNPBJR() {
  using namespace npbjr;
  if (!openNoteTables()) return;
  for (;;) {
    Header header;
    Lines lines;
    double perPage = 50;
    if (!readNumber("MENCETAK BUKTI NPBJR", true, true, header, lines, perPage)) break;
    if (!header.found) {
      ui::PESAN("Nomor NPBJR " + base::trim(header.number) + " tidak ada");
      continue;
    }
    if (!reports::perPageAccepted(perPage)) continue;
    const char choice = ui::upperKey(ui::PESAN("P)-printer, M)-monitor, [Esc] Batal"));
    const auto pages = notePages(header, lines, int(perPage), true);
    if (choice == 'M') {
      outputPages(pages, 92, "BATAL", "N");
    } else if (choice == 'P') {
      printRaw(printerBytes(pages));
    }
  }
  entry::closeTables();
}

void RNPBJR() {
  using namespace npbjr;
  if (!openNoteTables()) return;
  for (;;) {
    Header header;
    Lines lines;
    double perPage = 50;
    if (!readNumber("REALISASI PENYERAHAN BARANG RUSAK", false, false, header, lines, perPage)) break;
    if (!header.found) {
      ui::PESAN("Nomor NPBJR tidak ada");
      continue;
    }
    outputPages(notePages(header, lines, 50, false), 92, "BATAL", "N");
    if (!ui::ASKYT("Yakin Akan direalisasi (Y/T)")) continue;
    if (!realise(base::trim(header.number), lines)) ui::PESAN("Nomor NPBJR sudah direalisasi");
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
