// HP2: the production receipts per job (job_receipts.h).
#include "access/guard.h"
#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "production/job_receipts.h"
#include "production/production.h"
#include "reports/report_screen.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

// The job field is padded to its 9 characters before reading; the result of `f.read()` is what the
// caller gets.
bool readForm(JobReceiptsRequest& r) {
  reports::TOM("HASIL PRODUKSI per JOB",
               {"     Nomor Job : .........      ", "       Tanggal : ..........     ",
                "   s/d Tanggal : ..........     ", "         Rekap : .              ",
                " Baris/Halaman : ...            "});
  r.job = reports::fit(r.job, 9);
  reports::FormFields f(41, "W+/B,W+/R");
  f.add(9, &r.job, "@!");
  f.add(10, &r.from);
  f.add(11, &r.to);
  f.add(12, &r.rekap, "Y");
  f.addPerPage(13, r.perPage, "999");
  return f.read();
}

}  // namespace

void HP2() {
  // A sign-in is always asked for here, but the branch still falls back to the clearance's own
  // branch when no user record comes back.
  const access::Clearance c = access::SCREENGUARD("L", "2", access::GuardMode::AlwaysSignIn);
  if (!c.allowed) return;
  // The job receipts are booked in a branch's tables: the unsuffixed set has none.
  if (base::trim(c.signedIn ? c.signedIn->branch : c.branch).empty()) {
    ui::PESAN("Program ini khusus untuk pusat");
    return;
  }
  const std::optional<char> branch = reports::reportBranch(c.signedIn ? c.signedIn->branch : c.branch);
  // A branch that comes back as a space is refused as well, in line with the blank-branch check
  // above.
  if (!branch || *branch == ' ' || !openJobReceiptTables(*branch)) {
    entry::closeTables();
    return;
  }
  JobReceiptsRequest request;
  request.from = request.to = base::today();
  reports::runReportForm([&] { return readForm(request); }, [&] {
    // An unaccepted period leaves this step without any output.
    if (!reports::periodAccepted(request.from, request.to)) return;
    // The width follows the summary switch: 89 columns for the summary, 111 for the detail.
    reports::toViewer({jobReceiptsWidth(request), "LHP", 2},
                      [&](reports::PageSink& sink) { jobReceiptsReport(request, jobReceipts(request), sink); });
  });
}

}  // namespace bjadi::production
