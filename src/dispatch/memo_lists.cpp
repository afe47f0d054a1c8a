// The lists that follow delivery notes through the memoranda.
#include <optional>

#include "base/dates.h"
#include "base/runstate.h"
#include "base/value.h"
#include "dispatch/dispatch.h"
#include "dispatch/evaluation_output.h"
#include "dispatch/memo_chain.h"
#include "dispatch/memo_desk.h"
#include "platform/console/console.h"
#include "reports/report_screen.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"

namespace bjadi::dispatch {

// False when no branch is given for the start-up operator's branch, or when its tables could not
// be opened.
bool openStartupBranch() {
  const std::optional<char> branch = reports::reportBranch(base::state().PERWAKILAN);
  return branch && openMemoTables(*branch);
}

namespace {

// Asks for the relation, the note-date period and lines per page; false when the operator leaves
// the form.
bool evaluationForm(EvaluationRequest& r) {
  auto& con = console::screen();
  const std::string box(con.pick("W+/Br+", "W/w"));
  ui::ISHADOW(5, 20, 12, 60, box);
  ui::CENTER(6, "  EVALUASI PENGIRIMAN BARANG   ", box);
  con.say(8, 22, "        RELASI :", box);
  con.say(9, 22, "       TGL. SJ :", box);
  con.say(10, 22, "           s/d :", box);
  con.say(11, 22, "     Baris/Hal :", box);
  // Padded to nine so the uppercase field has its full width to edit.
  r.relasi = base::pad(r.relasi, 9);
  // Edited as a number in a double and copied back only once accepted.
  double perPage = r.perPage;
  reports::FormFields f(40, std::string(con.pick("W+/Br+,W+/r", "W/w,W+/n")));
  f.add(8, &r.relasi, "@!");
  f.add(9, &r.from);
  f.add(10, &r.to);
  f.add(11, &perPage, "999");
  // The form is read again until both the period and the per-page count are accepted.
  for (;;) {
    if (!f.read()) return false;
    if (reports::periodAccepted(r.from, r.to) && reports::perPageAccepted(perPage)) break;
  }
  r.perPage = int(perPage);
  return true;
}

}  // namespace

// Each accepted form is offered as a text report or a workbook; any other answer does nothing and
// the form is asked again. The rows are read anew for each output.
void EVAMEM() {
  if (!openStartupBranch()) return;
  EvaluationRequest request;
  request.from = request.to = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (evaluationForm(request)) {
    const int choice = ui::ALERT("OutPut Laporan", {"Text File", "Excell"});
    if (choice == 1) {
      reports::toViewer({kEvaluationWidth, "EVALUASI", 3}, [&](reports::PageSink& sink) {
        evaluationReport(request, evaluationRows(request), sink);
      });
    } else if (choice == 2) {
      ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
      reports::toOperatorWorkbook(evaluationWorkbook(request, evaluationRows(request)), "EVALUASI");
    }
    con.restore(screen);
  }
  con.restore(screen);
  // Every table is closed once the form is left.
  store::db().closeAll();
}

void _SISAMEMO() {}

}  // namespace bjadi::dispatch
