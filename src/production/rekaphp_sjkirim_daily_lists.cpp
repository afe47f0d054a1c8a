// REKAPHP and SJKIRIM: the daily lists of branch P's production receipts
// and delivery notes (daily_lists.h).
#include "base/dates.h"
#include "entry/entry_tables.h"
#include "production/daily_lists.h"
#include "production/production.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"

namespace bjadi::production {

namespace {

// Shows the request form and pads the code to 10 characters and the warehouse to 4 to fit its
// fields. It checks them as an item prefix and a report warehouse, and returns whether the form
// was read.
bool readForm(DailyListRequest& r) {
  reports::TOM(r.kind == DailyList::Receipts ? "HASIL PRODUKSI per TANGGAL" : "SURAT JALAN per TANGGAL",
               {"    Kode Barang : ..........     ", "         Gudang : ....           ",
                "        Tanggal : ..........     ", "    s/d Tanggal : ..........     ",
                "  Baris/Halaman : ...            "});
  r.kode = reports::fit(r.kode, 10);
  r.gudang = reports::fit(r.gudang, 4);
  reports::FormFields f(41, "W+/B,W+/R");
  f.add(9, &r.kode, "@!").valid = [&] { return reports::accepted(reports::itemPrefixRefusal(r.kode)); };
  f.add(10, &r.gudang, "@!").valid = [&] { return reports::reportWarehouseAccepted(r.gudang); };
  f.add(11, &r.from);
  f.add(12, &r.to);
  f.addPerPage(13, r.perPage, "999");
  return f.read();
}

// When the tables fail to open they are closed and the list ends. Otherwise the period defaults to
// today and must pass periodAccepted before the list is laid out at dailyListWidth and shown under
// "LHP" or "SJ".
void listScreen(DailyList kind) {
  if (!openDatedDocumentTables()) {
    entry::closeTables();
    return;
  }
  DailyListRequest request;
  request.kind = kind;
  request.from = request.to = base::today();
  reports::runReportForm([&] { return readForm(request); }, [&] {
    if (!reports::periodAccepted(request.from, request.to)) return;
    reports::toViewer({dailyListWidth(request), kind == DailyList::Receipts ? "LHP" : "SJ", 2},
                      [&](reports::PageSink& sink) { dailyListReport(request, dailyListLines(request), sink); });
  });
}

}  // namespace

void REKAPHP() { listScreen(DailyList::Receipts); }
void SJKIRIM() { listScreen(DailyList::Deliveries); }

}  // namespace bjadi::production
