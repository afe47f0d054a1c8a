// EVLHP, EVLHP2: the year's production per item and month
// (production_evaluation.h); EVLHP2 beside last year up to the same day.
#include "access/guard.h"
#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "production/production.h"
#include "production/production_evaluation.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

bool readForm(EvaluationRequest& r, bool lastYear) {
  reports::TOM(lastYear ? "EVALUASI LHP 2" : "EVALUASI LHP 1",
               {"           KODE : ..........     ", "            s/d : ..........     ",
                lastYear ? "          Tahun : ....           " : "        Tanggal : ..........     ",
                lastYear ? " Output (Q/B/V) : .              " : "   Output (B/Q) : .              ",
                "  Baris/Halaman : ...            "});
  // Both codes are padded to 10 so the fields edit their full width.
  r.fromCode = reports::fit(r.fromCode, 10);
  r.toCode = reports::fit(r.toCode, 10);
  std::string output(1, r.output);
  double year = r.date.year;
  reports::FormFields f(41, "W+/B,W+/R");
  f.add(9, &r.fromCode, "@!").valid = [&] {
    // Leaving the start field fills a blank end with the start, so a single prefix is selected.
    if (base::trim(r.toCode).empty()) r.toCode = r.fromCode;  // the end defaults to the start
    return reports::accepted(reports::itemPrefixRefusal(r.fromCode));
  };
  f.add(10, &r.toCode, "@!").valid = [&] { return reports::accepted(reports::itemRangeRefusal(r.fromCode, r.toCode)); };
  if (lastYear)
    f.add(11, &year, "9999").valid = [&] {
      // The year is refused outside 1901–2999.
      if (year >= 1901 && year <= 2999) return true;
      ui::ALERT("Tahun salah");
      return false;
    };
  else
    f.add(11, &r.date).valid = [&] { return reports::periodAccepted(r.date, r.date); };
  f.add(12, &output, "!").valid = [&] {
    // An empty answer is refused. Only EVLHP2 accepts V.
    if (!output.empty() && std::string(lastYear ? "QBV" : "BQ").find(output[0]) != std::string::npos) return true;
    ui::ALERT(lastYear ? "Output Q, B atau V" : "Output B atau Q");
    return false;
  };
  f.addPerPage(13, r.perPage, "999");
  if (!f.read()) return false;
  r.output = output[0];
  // EVLHP2 evaluates the chosen year up to today's month and day. On a 29 February, a common year
  // is evaluated to the 28th instead.
  if (lastYear) r.date = sameDayIn(int(year), base::today());
  return true;
}

void runEvaluation(bool lastYear) {
  // Both a refused guard and a failed open close the tables and leave without the form.
  if (!access::SCREENGUARD("L", "2").allowed || !openEvaluationTables()) {
    entry::closeTables();
    return;
  }
  EvaluationRequest request;
  request.date = base::today();
  request.lastYear = lastYear;
  // EVLHP starts on cartons and EVLHP2 on pieces.
  request.output = lastYear ? 'Q' : 'B';
  reports::runReportForm([&] { return readForm(request, lastYear); },
                         [&] {
                           reports::toViewer({evaluationWidth(), "Rekap", 2}, [&](reports::PageSink& sink) {
                             // The rows are read again from the ledger for each report, with the
                             // request as the form last left it.
                             evaluationReport(request, evaluationRows(request), sink);
                           });
                         });
}

}  // namespace

void EVLHP() { runEvaluation(false); }
void EVLHP2() { runEvaluation(true); }

}  // namespace bjadi::production
