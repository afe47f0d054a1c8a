// "Mutasi & Realisasi": every transfer of a period beside its realisation,
// as a text report or a workbook.
#include "base/dates.h"
#include "movements/report_pages.h"
#include "movements/transfer_lists.h"
#include "movements/transfer_screen.h"
#include "movements/transfers.h"
#include "platform/console/console.h"
#include "platform/sheet/workbook.h"
#include "output/workbook_output.h"
#include "ui/draw.h"
#include "entry/entry_tables.h"
#include "ui/get.h"
#include "ui/message.h"

namespace bjadi::movements {

namespace mtsag5 {

// Writes the title in rows 1 and 2 and headings in row 4, then one row per realisation row from
// row 5, with a total row after the last.
sheet::Workbook workbookOf(const std::vector<TransferWithRealisation>& transfers, const Date& from,
                           const Date& to) {
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  book.setText("A1", "DAFTAR MUTASI ANTAR GUDANG & REALISASINYA");
  book.setText("A2", "PERIODE : " + base::DTOC(from) + " s/d " + base::DTOC(to));
  const char* headings[] = {"NO.", "NOMOR", "TANGGAL", "DARI", "KODE", "NAMA", "KELUAR",
                            "BOX", "NILAI", " KE", "TG. REAL", "MASUK", "BOX"};
  // The 13 headings fill columns A to M of row 4.
  for (int c = 0; c < 13; ++c) book.setText(4, c + 1, headings[c]);
  int row = 5, counter = 0;
  double total = 0;
  for (const auto& t : transfers) {
    // The counter numbers transfers, not rows.
    ++counter;
    bool first = true;
    for (const auto& r : t.rows) {
      // The transfer's number, date and sender appear only on its first row; later rows leave
      // columns A to D empty.
      if (first) {
        book.setNumber(row, 1, counter);
        book.setText(row, 2, base::trim(t.number));
        // An empty date leaves its cell blank, both here and for the realisation date below.
        if (!t.date.empty()) book.setDate(row, 3, t.date);
        book.setText(row, 4, base::trim(t.sender));
        first = false;
      }
      book.setRow(row, 5, {base::trim(r.code), base::trim(r.name), r.out, base::DIV(r.out, r.dos), r.value()});
      // Columns J to M are filled only for realised rows.
      if (r.realised) {
        book.setText(row, 10, base::trim(r.receiver));
        if (!r.realisedOn.empty()) book.setDate(row, 11, r.realisedOn);
        book.setNumber(row, 12, r.in);
        book.setNumber(row, 13, base::DIV(r.in, r.dos));
      }
      // The total adds the value of every row, realised or not.
      total += r.value();
      ++row;
    }
  }
  // The total goes on the row after the last data row; with transfers of 3 and 2 rows, data fills
  // rows 5 to 9, the total sits on row 10 and the borders cover A4:M10.
  book.setText(row, 7, "TOTAL");
  book.setNumber(row, 9, total);
  book.setBorderWeight("A4:M" + std::to_string(row), sheet::kBorderThin);
  book.setNumberFormat("C:C", sheet::kFormatDate);
  book.setNumberFormat("K:K", sheet::kFormatDate);
  book.setNumberFormat("G:I", sheet::kFormatQuantity);
  book.setNumberFormat("L:M", sheet::kFormatQuantity);
  book.autoFit("B:M");
  return book;
}

}  // namespace mtsag5

void MTSAG5() {
  if (!openTransferScreen()) return;
  auto& con = console::screen();
  Date from = base::today(), to = from;
  std::string number(20, ' '), sender(4, ' ');
  double perPage = 50;
  while (readListForm(5, 14, 14, 65, "MUTASI ANTAR GUDANG & REALISASI", 18,
                      {{"TANGGAL     :", &from, "", 0},
                       {"s/d TANGGAL :", &to, "", 0},
                       {"NOMOR       :", &number, "@!", 20},
                       {"DARI GUDANG :", &sender, "@!", 4},
                       {"BRS/HAL     :", &perPage, "99", 0}})) {
    // A choice of 0 goes back to the form; 1 gives the text report and any other choice gives the
    // workbook.
    const int choice = ui::ALERT("OutPut Format Laporan", {"Textfile", "Excell"});
    if (choice == 0) continue;
    // The screen is saved so the progress messages on row 24 can be wiped afterwards.
    const console::Region saved = con.saveScreen();
    // Each progress text is written on row 24 after the row has been blanked.
    auto transfers = transfersWithRealisation(from, to, number, sender, [&](const std::string& p) {
      con.fill(24, 0, 24, 79, ' ', console::colorAttr("W+/B"));
      con.write(24, 0, p, console::colorAttr("W+/B"));
    });
    con.restore(saved);
    if (choice == 1) {
      outputPages(transferRealisationPages(transfers, from, to, int(perPage)), kTransferRealisationWidth,
                  "MUTASI");
    } else {
      output::leaveWorkbookOpen(mtsag5::workbookOf(transfers, from, to), "MUTASI");
    }
  }
  entry::closeTables();
}

}  // namespace bjadi::movements
