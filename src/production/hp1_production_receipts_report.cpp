// HP1: the production receipts per item and date (receipts_report.h).
#include "access/guard.h"
#include "base/dates.h"
#include "base/runstate.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "production/production.h"
#include "production/receipts_report.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "store/access.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

// Draws the form, pads the code to 10 and the warehouse to 4 characters so the input fields have a
// fixed width, and reads the lines per page through a double for the "999" picture. It returns
// false when `f.read()` gives up, which ends the loop in HP1.
bool readForm(ReceiptsRequest& r) {
  reports::TOM("HASIL PRODUKSI per TANGGAL",
               {"    Kode Barang : ..........     ", "         Gudang : ....           ",
                "        Tanggal : ..........     ", "    s/d Tanggal : ..........     ",
                "          Rekap : .              ", "   Semua Gudang : .              ",
                "  Baris/Halaman : ...            "});
  r.code = reports::fit(r.code, 10);
  r.gudang = reports::fit(r.gudang, 4);
  double perPage = r.perPage;
  reports::FormFields f(41, "W+/B,W+/R");
  f.add(9, &r.code, "@!");
  f.add(10, &r.gudang, "@!").valid = [&] { return reports::reportWarehouseAccepted(r.gudang); };
  f.add(11, &r.from);
  f.add(12, &r.to);
  f.add(13, &r.rekap, "Y");
  f.add(14, &r.allWarehouses, "Y");
  f.add(15, &perPage, "999");
  if (!f.read()) return false;
  // Whatever was typed is converted back to an int and kept at 1 or more, so an entry of 0 still
  // gives one row per page.
  r.perPage = std::max(1, int(perPage));
  return true;
}

}  // namespace

void HP1() {
  access::Clearance c = access::SCREENGUARD("L", "2");
  if (!c.allowed) return;
  // With nobody signed in the department is blank; it only picks the value layout below.
  const std::string dept = c.signedIn ? base::trim(c.signedIn->dept) : std::string();
  const std::optional<char> branch = reports::reportBranch(c.branch);
  // Tables are closed even when opening failed, so nothing opened part way stays open.
  if (!branch || !openReceiptTables(*branch)) {
    entry::closeTables();
    return;
  }
  ReceiptsRequest request;
  request.from = request.to = base::today();
  request.values = reports::valueLayoutFor(dept, "");
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readForm(request)) {
    // An empty start date, or an end before the start, ends the form loop instead of producing a
    // report.
    if (request.from.empty() || request.to < request.from) break;
    reports::toViewer({receiptsWidth(request), "LHP", 2},
                      [&](reports::PageSink& sink) { receiptsReport(request, receiptRows(request), sink); });
    // The saved screen is put back after every report so the form is drawn again over the same
    // background.
    con.restore(screen);
  }
  con.restore(screen);
  entry::closeTables();
}

}  // namespace bjadi::production
