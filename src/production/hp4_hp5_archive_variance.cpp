// HP4, HP5: the production archive's result notes against their
// realisation in branch P (realisation_variance.h): per item, or per line.
#include "production/production.h"
#include "production/variance_form.h"
#include "reports/report_screen.h"
#include "ui/draw.h"

namespace bjadi::production {

namespace {

// Shared by HP4 and HP5. `job` picks the kind ("LHP" or "LHPN") and the title suffix. `true`
// starts the request on the archive, and `build` runs once for each accepted form after the wait
// message.
void runArchiveVariance(bool job, const std::string& title, VarianceFormFields fields,
                        const std::function<void(const VarianceRequest&)>& build) {
  std::optional<VarianceRequest> started = startVarianceReport(job ? "LHP" : "LHPN", true);
  if (!started) return;
  VarianceRequest& request = *started;
  reports::runReportForm([&] { return readVarianceForm(title + (job ? " (JOB)" : " (NON JOB)"), fields, request); },
                         [&] {
                           ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
                           build(request);
                         });
}

}  // namespace

void HP4(bool job) {
  // The recap takes the entered request through `recapRequest` first and reads the archive lines
  // with `true`. Only the first of the two optional form fields is shown.
  runArchiveVariance(job, "REKAP REALISASI", {true, false}, [](const VarianceRequest& entered) {
    const VarianceRequest r = recapRequest(entered);
    const std::vector<VarianceLine> lines = archiveVarianceLines(r, true);
    reports::toViewer({varianceRecapWidth(), "Rekap", 2},
                      [&](reports::PageSink& sink) { varianceRecapReport(r, lines, sink); });
  });
}

// The per-line report uses the entered request unchanged and reads the archive lines with `false`.
// Only the second optional form field is shown.
void HP5(bool job) {
  runArchiveVariance(job, "BY NOMOR", {false, true}, [](const VarianceRequest& r) {
    const std::vector<VarianceLine> lines = archiveVarianceLines(r, false);
    reports::toViewer({varianceDetailWidth(r), "Rekap", 2},
                      [&](reports::PageSink& sink) { varianceDetailReport(r, lines, sink); });
  });
}

}  // namespace bjadi::production
