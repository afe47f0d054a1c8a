// ELHP: the production notes entered after their date (late_entries.h).
#include "base/dates.h"
#include "entry/entry_tables.h"
#include "platform/console/console.h"
#include "production/late_entries.h"
#include "production/production.h"
#include "reports/report_screen.h"

namespace bjadi::production {

// When the tables cannot be opened, whatever did open is closed and the report is not offered.
void ELHP() {
  if (!openLateEntryTables()) {
    entry::closeTables();
    return;
  }
  LateEntriesRequest r;
  // The form starts on today as a one-day period.
  r.from = r.to = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  // The form is shown again after each report until the operator leaves it. A refused period or
  // page size asks again without printing.
  for (;;) {
    reports::TOM("EVALUASI Tg. INPUT LHP",
                 {"        Tanggal : ..........     ", "    s/d Tanggal : ..........     ",
                  "  Baris/Halaman : ...            "});
    // The field edits a double, which is stored back as an int only after the check accepts it.
    double perPage = r.perPage;
    reports::FormFields f(41, "W+/B,W+/R");
    f.add(9, &r.from);
    f.add(10, &r.to);
    f.add(11, &perPage, "999");
    if (!f.read()) break;
    if (!reports::periodAccepted(r.from, r.to) || !reports::perPageAccepted(perPage)) continue;
    r.perPage = int(perPage);
    reports::toViewer({kLateEntriesWidth, "Rekap", 2},
                      [&](reports::PageSink& sink) { lateEntriesReport(r, lateEntries(r), sink); });
    con.restore(screen);
  }
  con.restore(screen);
  entry::closeTables();
}

}  // namespace bjadi::production
