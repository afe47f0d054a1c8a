// MTNEW: access, the head office's branch, the form and the workbook.
#include "access/guard.h"
#include "base/dates.h"
#include "base/value.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/arrival_output.h"
#include "reports/branch_forms.h"
#include "reports/branch_documents.h"
#include "reports/branch_reports.h"
#include "reports/card_rules.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::reports {
namespace {

bool readForm(ArrivalRequest& r) {
  const std::vector<std::string> lines = {
      "          NEW REKAP MUTASI 2         ", "",
      "       Kode Barang : ..........      ", "   s/d Kode Barang : ..........      ",
      "            Gudang : ....            ", "           Tanggal : ..........      ",
      "       s/d Tanggal : ..........      ", "     Baris/Halaman : ...             "};
  branchForm(2, "gr+/b", lines);
  return readRangeFields(5, r.fromCode, r.toCode, r.gudang, r.from, r.to, r.perPage);
}

}  // namespace

void MTNEW() {
  const access::Clearance c = access::SCREENGUARD("L", "4");
  if (!c.allowed) return;
  // Only the head office's goods are followed; "G" may pick it.
  const std::optional<char> branch = reportBranch(c.signedIn ? c.signedIn->branch : c.branch);
  // Any branch other than 'P' ends MTNEW before any table is opened.
  if (!branch || *branch != 'P') return;
  BranchDocuments branches;
  // branches goes to openArrivalTables and is then passed to every arrivalRecap of the loop.
  if (!openArrivalTables(branches)) return;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  ArrivalRequest request;
  // fresh offers the first day of the current month through today, e.g. opened on the 17th it
  // offers the 1st to the 17th, and blanks the codes and warehouse.
  auto fresh = [&] {
    const Date today = base::today();
    request.from = Date{today.year, today.month, 1};
    request.to = today;
    request.fromCode = request.toCode = request.gudang = "";
  };
  fresh();
  while (readForm(request)) {
    // A refused period returns to the form with the typed fields kept, since fresh runs only after
    // a report.
    if (!periodAccepted(request.from, request.to)) continue;
    const console::Region form = con.saveScreen();
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    const ArrivalResult result = arrivalRecap(request, branches);
    con.restore(form);
    // No emptiness check stands between the recap and the workbook, so a workbook is produced for
    // every accepted form.
    toOperatorWorkbook(arrivalWorkbook(request, result), "MTNEW");
    con.restore(screen);
    fresh();
  }
  con.restore(screen);
  // Tables are closed only after the loop, so they stay open across repeated reports.
  store::db().closeAll();
}

}  // namespace bjadi::reports
