// SFSK, KSFSK: the forms of the physical stock and its card.
#include <algorithm>

#include "base/dates.h"
#include "base/runstate.h"
#include "platform/console/console.h"
#include "reports/floor_stock_output.h"
#include "reports/floor_stock_reports.h"
#include "reports/floor_stock_tables.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"
#include "store/access.h"
#include "ui/draw.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Reads the item prefix, warehouse, period and rows per page. Each validator keeps the cursor on
// its field until the value is accepted, and the period is checked when the to date is left.
bool readForm(PhysicalRequest& r, const std::string& title) {
  TOM(title, {"   Kode : ..........      ", " gudang :                 ", "    Tgl :                 ",
              "s/d Tgl :                 ", "Brs/Hal :                 "});
  // The code and warehouse are sized to their 10- and 4-character fields before editing.
  r.kode = fit(r.kode, 10);
  r.gudang = fit(r.gudang, 4);
  FormFields f(37, "W+/B,W+/R");
  f.add(9, &r.kode, "@!").valid = [&] { return accepted(itemPrefixRefusal(r.kode, "Stock")); };
  f.add(10, &r.gudang, "@!").valid = [&] { return reportWarehouseAccepted(r.gudang); };
  f.add(11, &r.from);
  f.add(12, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  f.addPerPage(13, r.perPage, "999");
  return f.read();
}

// If the floor-stock tables for the branch cannot be opened, no form is shown. Otherwise the
// request starts on today's date for both ends, and the form reader and the build step are handed
// to runReportForm.
void runPhysical(char branch, const std::string& title, const std::function<void(const PhysicalRequest&)>& build) {
  if (!openFloorStockTables(branch, true)) return;
  PhysicalRequest request;
  request.branch = branch;
  request.from = request.to = base::today();
  runReportForm([&] { return readForm(request, title); }, [&] { build(request); });
}

}  // namespace

void SFSK() {
  // Without a branch for the operator, SFSK does nothing.
  const std::optional<char> branch = reportBranch(base::state().PERWAKILAN);
  if (!branch) return;
  runPhysical(*branch, "  STOCK FISIK PER GUDANG  ", [](const PhysicalRequest& r) {
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    const PhysicalResult result = physicalStock(r);
    // The viewer opens only when some stock record was found.
    if (!result.records.empty())
      toViewer({kPhysicalWidth, "RMS", 0, 32, 6}, [&](PageSink& sink) { physicalReport(r, result, sink); });
  });
}

void KSFSK() {
  // An empty pick of a "G" operator works on the unsuffixed set.
  const char branch = reportBranch(base::state().PERWAKILAN).value_or(' ');
  runPhysical(branch, "KARTU STOCK FISIK PER GUDANG", [](const PhysicalRequest& r) {
    // Only choice 2 selects the workbook; Esc and Monitor both lead to the viewer.
    const bool workbook = ui::ALERT("Output Laporan", {"Monitor", "Excell"}) == 2;
    ui::WARNING("Tunggu Sedang buat file Laporan", "Gr+/r");
    const std::vector<PhysicalCard> cards = physicalCards(r);
    // The workbook is written even with no cards, whereas the viewer needs at least one.
    if (workbook)
      toOperatorWorkbook(physicalCardWorkbook(r, cards), "KSFSK");
    else if (!cards.empty())
      toViewer({kPhysicalCardWidth, "RMS", 0, 32, 7}, [&](PageSink& sink) { physicalCardReport(r, cards, sink); });
  });
}

}  // namespace bjadi::reports
