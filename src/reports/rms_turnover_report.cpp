// RMS: the form of the turnover recapitulation and its output choice.
#include <algorithm>

#include "base/dates.h"
#include "base/runstate.h"
#include "platform/console/console.h"
#include "reports/floor_stock_output.h"
#include "reports/floor_stock_reports.h"
#include "reports/floor_stock_tables.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "reports/request_checks.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

bool readForm(TurnoverRequest& r) {
  // The eight lines start at row 9, so field rows 9 to 16 at column 37 fall on the dots of the
  // matching lines.
  TOM("Rekap Mutasi & TOR", {"      Kode : ..........         ", "    gudang :                    ",
                             "    Relasi :                    ", "       Tgl :                    ",
                             "   s/d Tgl :                    ", "   saldo 0 :                    ",
                             "Output Pcs :                    ", "   Brs/Hal :                    "});
  r.kode = fit(r.kode, 10);
  r.gudang = fit(r.gudang, 4);
  r.relasi = fit(r.relasi, 9);
  FormFields f(37, "W+/B,W+/R");
  f.add(9, &r.kode, "@!").valid = [&] { return accepted(itemPrefixRefusal(r.kode)); };
  f.add(10, &r.gudang, "@!").valid = [&] { return reportWarehouseAccepted(r.gudang); };
  f.add(11, &r.relasi, "@!");
  f.add(12, &r.from);
  // The period is checked when leaving the to-date, once both dates are filled in.
  f.add(13, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  f.add(14, &r.withSales, "Y");
  f.add(15, &r.pieces, "Y");
  f.addPerPage(16, r.perPage, "999");
  return f.read();
}

}  // namespace

// Takes the first six characters of the KET of setup row "CABANG" plus the branch, or an empty
// string when that row is missing.
std::string branchDocumentCode(char branch) {
  return setupText("CABANG" + std::string(1, branch)).substr(0, 6);
}

void RMS() {
  const std::optional<char> branch = reportBranch(base::state().PERWAKILAN);
  // Stops when the branch pick is cancelled or the tables cannot be opened.
  if (!branch || !openFloorStockTables(*branch, false)) return;
  TurnoverRequest request;
  request.branch = *branch;
  request.branchCode = branchDocumentCode(*branch);
  request.to = base::today();
  // The default period runs from 1 January of the current year to today.
  request.from = {request.to.year, 1, 1};
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readForm(request)) {
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    std::vector<TurnoverRecord> records = turnoverRecap(request);
    con.restore(screen);
    // An empty recapitulation goes straight back to the form without offering any output.
    if (records.empty()) continue;
    const std::vector<ProductGroup> groups = turnoverGroups(records);
    // The output menu repeats until a choice other than Printer or Excel. The same records can
    // therefore be printed and exported more than once without rebuilding them.
    for (int choice; (choice = ui::ALERT("PILIHAN MEDIA LAPORAN", {"Printer", "Excel", "Keluar"})) == 1 || choice == 2;) {
      if (choice == 1)
        toViewer({kTurnoverWidth, "RMS", 0, 32, 7},
                 [&](PageSink& sink) { turnoverReport(request, records, groups, sink); });
      else
        toOperatorWorkbook(turnoverWorkbook(request, records, groups), "RMS");
    }
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
