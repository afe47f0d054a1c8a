// KLAIM3: the claim delivery notes' branch, form and pages.
#include "access/guard.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/purchase_output.h"
#include "reports/purchase_reports.h"
#include "reports/purchase_tables.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

bool readForm(ClaimRequest& r) {
  // Draws the title and the two period labels.
  TOM("       MENCETAK SURAT JALAN       ", {"       Tanggal : ........         ", "   s/d Tanggal :                  "});
  FormFields f(40, "br+/b,Gr+/r");
  f.add(9, &r.from);
  // The period is checked when the end date is left.
  f.add(10, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  return f.read();
}

}  // namespace

void KLAIM3() {
  // A signed-in user brings their branch. Anyone else gets a blank branch.
  const access::Clearance c = access::SCREENGUARD("I", "3");
  if (!c.allowed) return;
  std::string branch = c.signedIn ? base::trim(c.branch) : std::string();
  // Branch "G" must pick one. The choice is trimmed, so " J" becomes "J", and anything but a
  // single letter from PJSBDT ends KLAIM3.
  if (branch == "G") {
    branch = base::trim(lookups::PILIHCABANG({"P", " J", " S", " B", " D", " T"},
                                             {") Pusat,", ") Jakarta", ") Surabaya", ") Bandung", ") Bali", ") PluiT Jkt"},
                                             {"r+/b", "W+/b"}));
    if (branch.size() != 1 || std::string_view("PJSBDT").find(branch[0]) == std::string_view::npos) return;
  }
  ClaimRequest request;
  // A blank branch is passed on as ' '.
  request.branch = branch.empty() ? ' ' : branch[0];
  if (!openClaimTables(request.branch)) return;
  request.from = request.to = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readForm(request)) {
    const std::vector<ClaimNote> notes = claimNotes(request);
    // When the period has no notes, nothing is shown and the form returns.
    if (!notes.empty())
      toViewer({kClaimWidth, "", 2, 0, 1, true}, [&](PageSink& sink) { claimReport(notes, sink); });
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
