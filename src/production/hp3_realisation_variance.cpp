// HP3: the production notes of the production database against their
// realisation in branch P (realisation_variance.h), on screen or as a workbook.
#include "production/production.h"
#include "production/production_db.h"
#include "production/variance_form.h"
#include "reports/report_screen.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::production {

// `kind` "LHP" gives the job title and any other kind the non-job title. The production database
// has to open before the request is started.
void HP3(const std::string& kind) {
  std::unique_ptr<sql::Connection> db = openProduction();
  if (!db) return;
  std::optional<VarianceRequest> started = startVarianceReport(kind, false);
  if (!started) return;
  VarianceRequest& request = *started;
  const std::string title = kind == "LHP" ? "REALISASI (JOB)" : "REALISASI (NON JOB)";
  reports::runReportForm([&] { return readVarianceForm(title, {}, request); },
                         [&] {
                           // A result of 0 leaves without output. 2, the second choice, writes a
                           // workbook, and any other result opens the viewer.
                           const int output = ui::ALERT("Output laporan", {"Monitor", "Excell"});
                           if (output == 0) return;
                           ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
                           std::vector<VarianceLine> lines;
                           // The lines are read inside the try so that an SQL failure only shows
                           // its message and no report is built from a partial list.
                           try {
                             lines = noteVarianceLines(*db, request);
                           } catch (const sql::Error& e) {
                             showSqlFailure(e.what());  // nothing half-read is shown
                             return;
                           }
                           if (output == 2)
                             reports::toOperatorWorkbook(varianceDetailWorkbook(request, lines), "HP3");
                           else
                             reports::toViewer({varianceDetailWidth(request), "Rekap", 2}, [&](reports::PageSink& sink) {
                               varianceDetailReport(request, lines, sink);
                             });
                         });
  // The connection is closed once the form loop is over.
  db->close();
}

}  // namespace bjadi::production
