// MT: access, branch, the form and the report.
#include "access/guard.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/mutation_output.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "reports/stock_reports.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

bool readForm(MutationRequest& r) {
  TOM("REKAPITULASI MUTASI STOCK",
      {"       Kode Barang : ..........      ", "   s/d Kode Barang : ..........      ",
       "            Gudang : ....            ", "           Tanggal : ..........      ",
       "       s/d Tanggal : ..........      ", "     Baris/Halaman : ...             "});
  return readRangeFields(9, r.fromCode, r.toCode, r.gudang, r.from, r.to, r.perPage);
}

}  // namespace

void MT() {
  // A refused clearance ends MT before any table is opened.
  const access::Clearance c = access::SCREENGUARD("L", "4");
  if (!c.allowed) return;
  // The branch comes from the signed-in user when there is one, else from the clearance; no
  // branch, or tables that fail to open, ends MT.
  const std::optional<char> branch = reportBranch(c.signedIn ? c.signedIn->branch : c.branch);
  if (!branch || !openStockReportTables(StockReportTables::Recapitulation, *branch)) return;
  MutationRequest request;
  request.branch = *branch;
  auto& con = console::screen();
  // This screen is restored after each report and on leaving, so every pass starts from the same
  // background.
  const console::Region screen = con.saveScreen();
  // After each report the form comes back with today's dates and blank
  // codes; a refused period keeps what was typed.
  auto clear = [&] {
    request.from = request.to = base::today();
    request.fromCode = request.toCode = request.gudang = "";
  };
  clear();
  while (readForm(request)) {
    // A refused period returns to the form without clear(), so the typed values stay.
    if (!periodAccepted(request.from, request.to)) continue;
    // The form is saved here so the wait message can be wiped off it once the walk is done.
    const console::Region form = con.saveScreen();
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    const MutationEntries entries = mutationRecap(request);
    con.restore(form);
    // No viewer opens when the walk produced no entries at all.
    if (!entries.empty())
      toViewer({kMutationWidth, "MUTASI", 0, 32, 7}, [&](PageSink& sink) { mutationReport(request, entries, sink); });
    con.restore(screen);
    clear();
  }
  con.restore(screen);
  // closeAll runs only after the loop ends, so the tables stay open across repeated reports.
  store::db().closeAll();
}

}  // namespace bjadi::reports
