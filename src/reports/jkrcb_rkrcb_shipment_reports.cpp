// JKRCB, RKRCB: the shipment journal and recap forms and their outputs.
#include "base/dates.h"
#include "base/value.h"
#include "platform/console/console.h"
#include "reports/branch_documents.h"
#include "reports/branch_forms.h"
#include "reports/branch_reports.h"
#include "reports/branch_shipment_output.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"
#include "store/access.h"
#include "ui/message.h"

namespace bjadi::reports {
namespace {

// Draws the frame, then edits the item prefix, the period, the relation prefix and the lines per
// page. The result of read() ends the caller's loop when false.
bool readForm(const char* title, ShipmentRequest& r) {
  branchForm(4, "w+/bg", {title, "", "     Kode Brg : ..........  ", "      Tanggal :             ",
                          "  s/d Tanggal :             ", "       Relasi :             ",
                          "    Baris/Hal :             ", ""});
  // Padded to fixed widths so the edit fields have their full length.
  r.kode = fit(r.kode, 10);
  r.relasi = fit(r.relasi, 9);
  double perPage = r.perPage;
  FormFields f(42, "W+/B,W+/R");
  f.add(7, &r.kode, "@!").valid = [&] { return accepted(itemPrefixRefusal(r.kode)); };
  f.add(8, &r.from);
  f.add(9, &r.to);
  f.add(10, &r.relasi, "@!");
  f.add(11, &perPage, "99").valid = [&] { return perPageAccepted(perPage); };
  const bool ok = f.read();
  // The value is clamped to at least 1 whatever read() returned, so request.perPage never becomes
  // zero or negative.
  r.perPage = std::max(1, static_cast<int>(perPage));
  return ok;
}

void runShipmentReports(bool journal) {
  BranchDocuments branches;
  // If the tables cannot be opened, the function returns before saving the screen.
  if (!openBranchReportTables(journal ? BranchReport::ShipmentJournal : BranchReport::ShipmentRecap, branches))
    return;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  ShipmentRequest request;
  request.from = request.to = base::today();
  const char* title = journal ? "   -=Jurnal Kirim Cabang=-  " : "   -=Rekap Kirim Cabang=-   ";
  while (readForm(title, request)) {
    // A rejected period goes back to the form with the entered values kept.
    if (!periodAccepted(request.from, request.to)) continue;
    const int choice = ui::ALERT("Trnsfer ke Excell", {"ya", "tidak"});
    // ALERT returns 0 on Esc, 1 for "ya" (workbook) and 2 for "tidak" (viewer).
    if (choice == 0) continue;  // Esc: back to the form
    const bool workbook = choice == 1;
    const ShipmentResult result =
        shipmentsAgainstReceipts(request, branches, journal ? kJournalBranches : kRecapBranches);
    if (workbook) {
      toOperatorWorkbook(journal ? shipmentJournalWorkbook(request, result) : shipmentRecapWorkbook(request, result),
                         journal ? "JKRCB" : "RKRCB");
    } else if (journal) {
      toViewer({kShipmentJournalWidth, "STOCK AKHIR "},
               [&](PageSink& sink) { shipmentJournalReport(request, result, sink); });
    } else {
      toViewer({kShipmentRecapWidth, " PENGIRIMAN CABANG ", 0, 46, 6},
               [&](PageSink& sink) { shipmentRecapReport(request, result, sink); });
    }
    // The screen is restored after each output, so the form is drawn again on a clean screen.
    con.restore(screen);
  }
  con.restore(screen);
  // All tables are closed only after the form is left with Esc.
  store::db().closeAll();
}

}  // namespace

void JKRCB() { runShipmentReports(true); }
void RKRCB() { runShipmentReports(false); }

}  // namespace bjadi::reports
