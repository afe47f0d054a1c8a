// JP: branch, tables, the form, the kind key and the output choice.
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/journal_output.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "reports/stock_reports.h"
#include "base/runstate.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Draws the form, brings the text fields to their widths, reads every field and returns the read's
// result. The request keeps the values typed, for the next pass.
bool readForm(JournalRequest& r) {
  TOM("JURNAL TRANSAKSI (Penjualan dan Mutasi)",
      {"           Tanggal : ..........              ", "       s/d Tanggal : ..........              ",
       "            Relasi : .........               ", "       Nomor Bukti : ....................    ",
       "       Kode Barang : ..........              ", "            Gudang :                         ",
       "     Baris/Halaman : ...                     "});
  // The relasi, number, kode and gudang fields are brought to widths 9, 20, 10 and 4 to match
  // their edit fields.
  r.relasi = fit(r.relasi, 9);
  r.number = fit(r.number, 20);
  r.kode = fit(r.kode, 10);
  r.gudang = fit(r.gudang, 4);
  // Lines per page are edited through a double for the "999" picture, then stored as an int of at
  // least 1, so an entry of 0 becomes 1.
  double perPage = r.perPage;
  FormFields f(38, "W+/B,W+/R");
  f.add(9, &r.from);
  f.add(10, &r.to);
  f.add(11, &r.relasi, "@!");
  f.add(12, &r.number, "@!");
  f.add(13, &r.kode, "@!");
  f.add(14, &r.gudang, "@!").valid = [&] { return reportWarehouseAccepted(r.gudang); };
  f.add(15, &perPage, "999");
  const bool ok = f.read();
  r.perPage = std::max(1, static_cast<int>(perPage));
  return ok;
}

}  // namespace

void JP() {
  // Without a branch, or when the journal tables fail to open, JP returns before touching the
  // screen.
  const std::optional<char> branch = reportBranch(base::state().PERWAKILAN);
  if (!branch || !openStockReportTables(StockReportTables::Journal, *branch)) return;
  JournalRequest request;
  request.branchName = tableSetTitle(*branch);
  request.from = request.to = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readForm(request)) {
    // A refused period shows the form again with its values kept.
    if (!periodAccepted(request.from, request.to)) continue;
    const console::Region form = con.saveScreen();
    const int key = ui::PESAN("Tekan K)KRCB+, R)KRCB-, UM)mutasi, P)PROD, V)KNVS J+-)JUAL, H)PROD+, O)PRODR ");
    const std::optional<JournalKind> kind = journalKind(ui::upperKey(key));
    // A sales kind needs STLEVEL of at least "4", compared as strings. An unknown or refused key
    // builds nothing, and the form returns.
    const bool allowed = kind && (!kind->sales || base::state().STLEVEL >= "4");
    if (allowed) {
      request.kind = *kind;
      // Choice 1 shows the text report. Any other return value builds the workbook.
      if (ui::ALERT("OutPut Laporan", {"Text File", "Excell"}) == 1) {
        toViewer({journalWidth(request), "LAPORAN", 2},
                 [&](PageSink& sink) { journalReport(request, journalDocuments(request), sink); });
      } else {
        ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
        toOperatorWorkbook(journalWorkbook(request, journalDocuments(request)), "JURNAL");
      }
    }
    // Restores the form's region first, then the screen saved before the loop.
    con.restore(form);
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
