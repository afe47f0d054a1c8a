// RTCB: the return journal's form and its outputs.
#include "base/dates.h"
#include "base/runstate.h"
#include "base/value.h"
#include "platform/console/console.h"
#include "reports/branch_documents.h"
#include "reports/branch_forms.h"
#include "reports/branch_reports.h"
#include "reports/branch_shipment_output.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "ui/message.h"

namespace bjadi::reports {
namespace {

// Shows the return form and reads the number, the period, the unrealised-only flag and the rows
// per page, returning what the field reader returns.
bool readForm(ReturnRequest& r) {
  branchForm(3, "gr+/bg", {"        RETUR DARI CABANG       ", "", "   Nomor        : ..........    ",
                           "   Dari Tanggal : ..........    ", "    s/d Tanggal : ..........    ",
                           "Belum Realisasi : .             ", "  Baris/Halaman : ..            ", ""});
  r.number = fit(r.number, 20);
  // Rows per page are edited as a double behind the "99" picture and checked by perPageAccepted.
  // When written back they are clamped to at least 1.
  double perPage = r.perPage;
  FormFields f(42, "W+/B,W+/R");
  f.add(6, &r.number, "@!");
  f.add(7, &r.from);
  f.add(8, &r.to);
  f.add(9, &r.unrealisedOnly);
  f.add(10, &perPage, "99").valid = [&] { return perPageAccepted(perPage); };
  const bool ok = f.read();
  r.perPage = std::max(1, static_cast<int>(perPage));
  return ok;
}

}  // namespace

// Opens the branch return tables, or returns at once if that fails. It then repeats the form until
// it is left. Each pass checks the period, asks for the output kind, computes the returns against
// their realisation once and writes a workbook or the text viewer.
void RTCB() {
  BranchDocuments branches;
  if (!openBranchReportTables(BranchReport::Returns, branches)) return;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  ReturnRequest request;
  request.from = request.to = base::today();
  // Values are included only for a program code containing "\ACC".
  request.values = base::state().PROGKODE.find("\\ACC") != std::string::npos;
  while (readForm(request)) {
    if (!periodAccepted(request.from, request.to)) continue;
    // Choice 1 is the workbook and 2 is text.
    const int choice = ui::ALERT("Output Laporan", {"Excell", "Text"});
    if (choice == 0) continue;  // Esc: back to the form
    const bool workbook = choice == 1;
    const ReturnResult result = returnsAgainstRealisation(request, branches);
    if (workbook)
      toOperatorWorkbook(returnJournalWorkbook(request, result), "RTCB");
    else
      toViewer({returnJournalWidth(request), "STOCK AKHIR ", 0, 32, 5},
               [&](PageSink& sink) { returnJournalReport(request, result, sink); });
    con.restore(screen);
  }
  // On leaving, the screen is restored and every table is closed.
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
