// STA, STPG: sign-in, branch, tables, the form and the output choice.
#include "access/guard.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/balance_output.h"
#include "reports/report_screen.h"
#include "reports/report_tables.h"
#include "reports/request_checks.h"
#include "reports/stock_reports.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Draws the form. The per-warehouse variant has no Kummulatif field, so its later fields sit one
// row higher. Returns whether the read was accepted, and writes sort and rows-per-page back even
// when it was not.
bool readForm(BalanceRequest& r) {
  auto& con = console::screen();
  const char* box = "GR+/B";
  ui::ISHADOW(3, 24, 13, 55, box);
  std::vector<std::string> lines;
  if (r.perWarehouse)
    lines = {".        STOCK AKHIR          ", "", "   Kode Barang : ..........   ", "   kode gudang :",
             "    Sort Kolom :", "  Stock Kosong :", "    baris/hal  :"};
  else
    lines = {"       - STOCK AKHIR -        ", "", "   Kode Barang : ..........   ", "   Kode Gudang :",
             "    Sort Kolom :", "    Kummulatif :", "  Stock Kosong :", "     baris/hal :"};
  for (size_t i = 0; i < lines.size(); ++i)
    con.write(4 + static_cast<int>(i), 25, fit(lines[i], 30), console::colorAttr(box));
  // Code and warehouse are padded to their field widths of 10 and 4 before editing.
  r.kode = fit(r.kode, 10);
  r.gudang = fit(r.gudang, 4);
  // The numeric fields are edited as double copies and converted back after the read.
  double sort = r.sortColumn, perPage = r.perPage;
  std::string copy;
  FormFields f(42, "BG+/B,W+/R");
  // STA lists items, STPG balance rows: the code must begin one of them.
  f.add(6, &r.kode, "@!").valid = [&] {
    lookups::CARIMASTERBARANG(r.kode, copy);
    return accepted(itemPrefixRefusal(r.kode, r.perWarehouse ? "Stock" : "MASTBRJ"), "GR+/R");
  };
  f.add(7, &r.gudang, "@!").valid = [&] { return reportWarehouseAccepted(r.gudang); };
  f.add(8, &sort, "99").valid = [&] {
    if (sort >= 1 && sort <= 13) return true;
    ui::PESAN("Sort Kolom 1 s/d 13");
    return false;
  };
  // Stock Kosong is on row 9 in the per-warehouse form and on row 10 in the other, after
  // Kummulatif.
  int row = 9;
  if (!r.perWarehouse) f.add(row++, &r.cumulative, "Y");
  f.add(row++, &r.includeEmpty, "Y");
  f.add(row, &perPage, "99").valid = [&] { return perPageAccepted(perPage); };
  const bool ok = f.read();
  r.sortColumn = static_cast<int>(sort);
  // A page needs at least one row, so 0 becomes 1.
  r.perPage = std::max(1, static_cast<int>(perPage));
  return ok;
}

void runBalances(bool perWarehouse) {
  const access::Clearance c = access::SCREENGUARD("L", "2", access::GuardMode::AlwaysSignIn);
  if (!c.allowed) return;
  // The signed-in user's branch is used when there is one, otherwise the clearance's branch.
  const std::optional<char> branch = reportBranch(c.signedIn ? c.signedIn->branch : c.branch);
  if (!branch || !openStockReportTables(StockReportTables::OnHand, *branch)) return;
  BalanceRequest request;
  request.perWarehouse = perWarehouse;
  request.branchTitle = tableSetTitle(*branch);
  request.valueLayout = valueLayoutFor(c.signedIn ? c.signedIn->dept : std::string(), "");
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  // The form repeats until the operator leaves it. The date is taken fresh for each run.
  while (readForm(request)) {
    request.today = base::today();
    const BalanceResult result = collectBalances(request);
    // When no item is found, the form comes back without the output menu.
    if (!result.anyItem) continue;
    for (;;) {
      const int choice = ui::ALERT("PILIHAN MEDIA LAPORAN", {"Printer", "Excel", "Keluar"});
      if (choice == 1) {
        toViewer({balanceWidth(request), "STOCK AKHIR ", 0, 32, perWarehouse ? 6 : 5},
                 [&](PageSink& sink) { balanceReport(request, result, sink); });
        // The output menu after the viewer is left with one Esc: back to
        // the form, not to this choice again.
        break;
      } else if (choice == 2)
        toOperatorWorkbook(balanceWorkbook(request, result), "STOCK");
      else
        break;
    }
    con.restore(screen);
  }
  // The screen is restored once more because the form can be left without a run, and then all
  // tables are closed.
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace

void STA() { runBalances(false); }
void STPG() { runBalances(true); }

}  // namespace bjadi::reports
