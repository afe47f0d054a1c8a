/*
 * Finds and prints the production notes entered after their own date. `openLateEntryTables` opens
 * the operators (TRANSAK, by NIK) and branch P's headers (STOCKIP as "Invoice", by date).
 * `lateEntries` reads those headers in date order and keeps the "PROD+" ones in the period whose
 * AUDIT date is later than TANGGAL, adding each operator's name. `lateEntriesReport` numbers them
 * and shows how many days late each one is.
 */
#include "production/late_entries.h"

#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

bool openLateEntryTables() {
  return entry::openCatalogued("TRANSAK", "TRANSAK", "NIK") &&
         entry::openCatalogued("STOCKIP", "Invoice", "DTOS(TANGGAL)");
}

std::vector<LateEntry> lateEntries(const LateEntriesRequest& r) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& headers = db.select("Invoice");
  dbf::Area* operators = db.find("TRANSAK");
  store::UseOrder byDate(headers, "DTOS(TANGGAL)");
  std::vector<LateEntry> rows;
  headers.goTop();
  // The date order lets the scan stop at the first header past `to`. Headers before `from` are
  // still read from the top and skipped.
  for (; !headers.eof() && !(r.to < headers.date("TANGGAL")); headers.skip()) {
    if (headers.date("TANGGAL") < r.from || base::trim(headers.str("FORM")) != "PROD+") continue;
    LateEntry e;
    e.date = headers.date("TANGGAL");
    e.entered = headers.date("AUDIT");
    // A blank AUDIT, or one on or before the note's date, is not late. A note dated the 1st with
    // AUDIT on the 3rd is kept, 2 days late.
    if (e.entered.empty() || !(e.date < e.entered)) continue;
    e.number = base::trim(headers.str("INVOICE"));
    e.operatorNik = base::trim(headers.str("OPERATOR"));
    // When TRANSAK is not open, or the NIK is not found, the operator name stays blank.
    if (operators && operators->seek(e.operatorNik)) e.operatorName = base::trim(operators->str("NAMA"));
    rows.push_back(std::move(e));
  }
  return rows;
}

void lateEntriesReport(const LateEntriesRequest& r, const std::vector<LateEntry>& rows, reports::PageSink& sink) {
  const std::string rule(kLateEntriesWidth, '=');
  reports::PagedReport page(sink,
                            {{"EVALUASI REALISASI TG. LHP dibanding TG. INPUT", "C"},
                             {"LHP : Tanggal " + r.from.dtos() + " s/d " + base::DTOC(r.to), "C"},
                             {rule, "C"},
                             {"  No. NOMOR LHP   TANGGAL    TG. INPUT  HARI OPERATOR   NAMA", "C"},
                             {rule, "C"}},
                            r.perPage);
  page.start();
  int counter = 0;
  for (const LateEntry& e : rows) {
    page.breakIfFull();
    page.line(base::TRANSFORM(double(++counter), "9999") + " " + reports::fit(e.number, 11) + " " + base::DTOC(e.date) +
              " " + base::DTOC(e.entered) + " " + base::TRANSFORM(double(e.daysLate()), "9999") + " " +
              reports::fit(e.operatorNik, 10) + " " + reports::fit(e.operatorName, 20));
  }
  page.line(rule, "C", false);
  page.finish();
}

}  // namespace bjadi::production
