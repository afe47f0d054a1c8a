// "NPBJR belum real": the damaged-goods note rows production has not yet
// confirmed (KELUAR still 0), up to a date, valued at the item's HARGA.
#include "base/dates.h"
#include "movements/damaged_goods.h"
#include "movements/npbjr_common.h"
#include "movements/report_pages.h"
#include "movements/transfer_screen.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::movements {

namespace npbjr {

// The list's pages (report rows of kind "S").
std::vector<Page> unrealisedPages(const Date& upTo, int rowsPerPage) {
  // Each page opens with the four title lines; rows are added until the body reaches rowsPerPage.
  dbf::Session& db = store::db();
  const std::string rule(95, '=');
  const Page title = {"PENYERAHAN BARANG ke WIP yang BELUM DIREALISASI " + base::DTOC(upTo), rule,
                      "TANGGAL    NOMOR      NO. KODE       NAMA                       QTY        BOX            NILAI",
                      rule};
  std::vector<Page> pages{title};
  auto add = [&](const std::string& row) {
    // With rowsPerPage 50 a page holds 54 lines, so the 51st row starts a new page that repeats
    // the title.
    if (int(pages.back().size()) >= rowsPerPage + int(title.size())) pages.push_back(title);
    pages.back().push_back(row);
  };
  // Note headers in number order, then each note's rows.
  std::vector<std::pair<std::string, Date>> notes;
  // The note numbers are gathered in FORM+INVOICE order first; the order is held only while they
  // are gathered.
  dbf::Area& heads = db.select("Invoice");
  {
    store::UseOrder order(heads, "FORM+INVOICE");
    // The scan stops at the first header of another form.
    for (bool ok = heads.seek(std::string(FORM)); ok && !heads.eof() && heads.str("FORM") == FORM; heads.skip())
      if (!heads.date("TANGGAL").empty() && !(upTo < heads.date("TANGGAL")))
        notes.emplace_back(heads.str("INVOICE"), heads.date("TANGGAL"));
  }
  double grandBoxes = 0, grandValue = 0;
  for (const auto& [number, date] : notes) {
    double boxes = 0, value = 0;
    bool first = true;
    dbf::Area& kartu = db.select("Kartu");
    store::UseOrder order(kartu, "FORM+INVOICE");
    const std::string key = std::string(FORM) + number;
    // The scan runs while the current key begins with FORM and the note number.
    for (bool ok = kartu.seek(key); ok && !kartu.eof() && kartu.currentKey().rfind(key, 0) == 0; kartu.skip()) {
      // Rows that production has confirmed (KELUAR not 0) are left out.
      if (kartu.num("KELUAR") != 0) continue;
      dbf::Area& item = db.select("MASTBRJ");
      // An item missing from MASTBRJ prints a blank name, and its boxes and value are 0.
      const bool known = store::seekLive(item, store::padToField(item, "KODE", kartu.str("KODE")));
      const double qty = kartu.num("C_QTY");
      const double dos = known ? item.num("DOS") : 0, harga = known ? item.num("HARGA") : 0;
      // Pieces divided by pieces per box: 30 pieces at DOS 12 give 2.50 boxes; a DOS of 0 gives 0.
      const double rowBoxes = dos != 0 ? qty / dos : 0;
      // The date and number appear only on a note's first printed row; later rows start with 22
      // spaces.
      const std::string lead =
          first ? base::DTOC(date) + " " + base::pad(base::trim(number), 10) + " " : std::string(22, ' ');
      add(lead + base::pad(kartu.str("URUTAN"), 3) + " " + base::pad(kartu.str("KODE"), 10) + " " +
          base::pad(known ? item.str("NAMA") : "", 20) + " " + base::TRANSFORM(qty, "9,999,999") + " " +
          base::TRANSFORM(rowBoxes, "999,999.99") + " " + base::TRANSFORM(qty * harga, "9,999,999,999.99"));
      first = false;
      boxes += rowBoxes;
      value += qty * harga;
      // The MASTBRJ lookup selected another area; Kartu is made current again before the scan
      // continues.
      db.select("Kartu");
    }
    // A note with no unconfirmed row prints nothing and adds nothing to the grand totals.
    if (first) continue;
    add(std::string(56, ' ') + "jumlah " + base::TRANSFORM(boxes, "999,999,999.99") + " " +
        base::TRANSFORM(value, "9,999,999,999.99"));
    add("");
    grandBoxes += boxes;
    grandValue += value;
  }
  add(rule);
  add(std::string(50, ' ') + "GRAND TOTAL  " + base::TRANSFORM(grandBoxes, "999,999,999.99") + " " +
      base::TRANSFORM(grandValue, "9,999,999,999.99"));
  return pages;
}

}  // namespace npbjr

void BRNPB() {
  if (!npbjr::openNoteTables()) return;
  Date upTo = base::today();
  double perPage = 50;
  // The form repeats until it is cancelled; an empty date or a refused per-page count or
  // confirmation asks again.
  while (readListForm(8, 20, 14, 60, "    NPBJR BELUM REALISASI     ", 23,
                      {{"s/d Tanggal :", &upTo, "", 0}, {"Brs per/Hal :", &perPage, "999", 0}})) {
    if (upTo.empty()) {
      ui::PESAN("Tanggal harus diisi");
      continue;
    }
    if (!reports::perPageAccepted(perPage) || !ui::ASKYT("yakin akan proses laporan (Y/T)")) continue;
    outputPages(npbjr::unrealisedPages(upTo, int(perPage)), 95, "BATAL", "S");
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
