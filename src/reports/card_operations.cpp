// KS, KG, HIST: the access step, the tables, the form loop and the output.
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "output/cetlapor.h"
#include "reports/card_form.h"
#include "reports/card_tables.h"
#include "reports/card_walks.h"
#include "reports/input_history.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "reports/stock_card.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The order is fixed: access and branch, tables, prefilled request, then the form loop; a refusal
// or a failed open ends the report before any form is shown.
void runCard(CardKind kind) {
  std::string warehouse;
  const std::optional<char> branch = cardBranch(warehouse);
  if (!branch) return;
  const bool perWarehouse = kind == CardKind::PerWarehouse;
  if (!openCardTables(perWarehouse ? CardTables::PerWarehouse : CardTables::Global, *branch)) return;
  CardRequest request;
  request.branchName = tableSetTitle(*branch);
  request.start = base::today();
  // Only the per-warehouse card starts with the signed-in warehouse.
  if (perWarehouse) request.gudang = warehouse;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readCardForm(perWarehouse ? CardFormKind::PerWarehouse : CardFormKind::Global, request)) {
    // Asked only on the per-warehouse card with a blank warehouse; a No leaves the flag false.
    request.allWarehouses =
        perWarehouse && base::trim(request.gudang).empty() && ui::ASKYT("Kartu Semua Gudang (Y/T)");
    auto walk = [&](CardOutput& out) {
      if (perWarehouse)
        perWarehouseCard(request, out);
      else
        globalCard(request, out);
    };
    // Choice 1 sends the report file to the viewer; any other answer builds the workbook.
    if (ui::ALERT("Output Laporan", {"monitor", "excell"}) == 1) {
      toViewer({120, "KARTU", 2}, [&](PageSink& sink) { walk(*cardReport(kind, request, sink)); });
    } else {
      walk(*cardWorkbook(kind, request));
    }
    // Restored after each run so the form is redrawn on a clean screen.
    con.restore(screen);
  }
  con.restore(screen);
  // Tables are closed only once the form is left with Esc.
  store::db().closeAll();
}

}  // namespace

void KS() { runCard(CardKind::PerWarehouse); }
void KG() { runCard(CardKind::Global); }

// The history report goes only to the report file viewer.
void HIST() {
  std::string warehouse;
  const std::optional<char> branch = cardBranch(warehouse);
  if (!branch) return;
  if (!openCardTables(CardTables::History, *branch)) return;
  CardRequest request;
  request.branchName = tableSetTitle(*branch);
  request.start = base::today();
  request.gudang = warehouse;
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readCardForm(CardFormKind::History, request)) {
    request.allWarehouses = base::trim(request.gudang).empty() && ui::ASKYT("Semua Gudang (Y/T)");
    toViewer({kHistoryWidth, "KARTU", 2}, [&](PageSink& sink) { inputHistory(request, sink); });
    // Cleared after each run, so later forms start with a blank warehouse, unlike the card
    // reports.
    request.gudang = std::string(4, ' ');
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
