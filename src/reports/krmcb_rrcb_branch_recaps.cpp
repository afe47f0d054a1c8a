// KRMCB, RRCB: the period form of the shipment and return recaps and their
// workbooks.
#include "base/dates.h"
#include "base/value.h"
#include "platform/console/console.h"
#include "reports/branch_documents.h"
#include "reports/branch_forms.h"
#include "reports/branch_reports.h"
#include "reports/branch_shipment_output.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::reports {
namespace {

// Serves both recaps: the kind picks the form's title and the workbook's name. The form is drawn
// again on each pass because the screen is restored after each workbook.
void runBranchRecaps(RecapKind kind) {
  BranchDocuments none;
  // Passes an empty BranchDocuments to the table opener.
  if (!openBranchReportTables(BranchReport::Recap, none)) return;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  RecapRequest request;
  request.kind = kind;
  request.from = request.to = base::today();
  const bool shipments = kind == RecapKind::Shipments;
  for (;;) {
    branchForm(5, "w+/b", {shipments ? " REKAP PENGIRIMAN CABANG " : " REKAP RETUR DARI CABANG  ", "",
                           "   Periode : ..........  ", "       s/d : ..........  ", ""});
    FormFields f(40, "W+/B,W+/R");
    f.add(8, &request.from);
    f.add(9, &request.to);
    // Esc leaves the loop, and a refused period draws the form again.
    if (!f.read()) break;
    if (!periodAccepted(request.from, request.to)) continue;
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    toOperatorWorkbook(branchRecapWorkbook(request, branchRecap(request)), shipments ? "KRMCB" : "RRCB");
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace

void KRMCB() { runBranchRecaps(RecapKind::Shipments); }
void RRCB() { runBranchRecaps(RecapKind::Returns); }

}  // namespace bjadi::reports
