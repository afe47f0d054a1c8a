// HP4, HP5: the production archive's result notes against their
// realisation in branch P (realisation_variance.h): per item, or per line.
#include "access/guard.h"
#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "production/production.h"
#include "production/variance_form.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "ui/draw.h"

namespace bjadi::production {

namespace {

void runArchiveVariance(bool job, const std::string& title, VarianceFormFields fields,
                        const std::function<void(const VarianceRequest&)>& build) {
  const access::Clearance c = access::SCREENGUARD("L", "2");
  if (!c.allowed || !openVarianceTables(true)) {
    entry::closeTables();
    return;
  }
  VarianceRequest request;
  request.values = reports::valueLayoutFor(c.signedIn ? base::trim(c.signedIn->dept) : std::string(), "");
  request.kind = job ? "LHP" : "LHPN";
  request.from = request.to = base::today();
  reports::runReportForm([&] { return readVarianceForm(title + (job ? " (JOB)" : " (NON JOB)"), fields, request); },
                         [&] {
                           ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
                           build(request);
                         });
}

}  // namespace

void HP4(bool job) {
  runArchiveVariance(job, "REKAP REALISASI", {true, false}, [](const VarianceRequest& entered) {
    const VarianceRequest r = recapRequest(entered);
    const std::vector<VarianceLine> lines = archiveVarianceLines(r, true);
    reports::toViewer({varianceRecapWidth(), "Rekap", 2},
                      [&](reports::PageSink& sink) { varianceRecapReport(r, lines, sink); });
  });
}

void HP5(bool job) {
  runArchiveVariance(job, "BY NOMOR", {false, true}, [](const VarianceRequest& r) {
    const std::vector<VarianceLine> lines = archiveVarianceLines(r, false);
    reports::toViewer({varianceDetailWidth(r), "Rekap", 2},
                      [&](reports::PageSink& sink) { varianceDetailReport(r, lines, sink); });
  });
}

}  // namespace bjadi::production
