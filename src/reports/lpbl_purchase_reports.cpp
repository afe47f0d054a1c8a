// LPBL, DPBL: the forms of the purchase recapitulation and detail.
#include <algorithm>

#include "access/guard.h"
#include "base/dates.h"
#include "base/runstate.h"
#include "platform/console/console.h"
#include "reports/purchase_output.h"
#include "reports/purchase_reports.h"
#include "reports/purchase_tables.h"
#include "reports/report_screen.h"
#include "reports/request_checks.h"
#include "store/access.h"
#include "ui/draw.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Runs the form until Esc (or an empty from date), each time building the
// report; then closes every table.
template <class Request>
void runPurchaseForm(Request& request, const std::function<bool(Request&)>& readForm,
                     const std::function<void(const Request&)>& build) {
  // Without the purchase tables, nothing runs. Otherwise runReportForm repeats reading the form
  // and building until reading fails.
  if (!openPurchaseTables()) return;
  // An empty start date ends the loop just as Esc does.
  runReportForm([&] { return readForm(request) && !request.from.empty(); }, [&] { build(request); });
}

bool readRecap(PurchaseRequest& r) {
  TOM("     -= REKAPITULASI PEMBELIAN =-       ",
      {"   Kode Suplier :          ", "    Kode Barang :          ", "s/d Kode Barang :          ",
       "        Tanggal :          ", "    s/d Tanggal :          ", "  Baris/Halaman :          "});
  // The codes and dates start afresh each time; the lines per page stay.
  r.supplier = std::string(10, ' ');
  // The code range is reset to blanks and the period to today on every pass.
  r.fromCode = r.toCode = std::string(10, ' ');
  r.from = r.to = base::today();
  FormFields f(42, "W+/B,W+/R");
  f.add(9, &r.supplier, "@!");
  f.add(10, &r.fromCode, "@!");
  // The range is checked when the end code is left.
  f.add(11, &r.toCode, "@!").valid = [&] { return accepted(itemRangeRefusal(r.fromCode, r.toCode)); };
  f.add(12, &r.from);
  // An empty start date skips the period check, so the form can be left that way.
  f.add(13, &r.to).valid = [&] { return r.from.empty() || periodAccepted(r.from, r.to); };
  f.addPerPage(14, r.perPage, "999");
  return f.read();
}

bool readDetail(PurchaseDetailRequest& r) {
  TOM("   LAPORAN PEMBELIAN BRJ   ",
      {"    KODE BRG : ..........  ", "s/d KODE BRG :             ", "     TANGGAL :             ",
       " s/d TANGGAL :             ", "     Brs/Hal :             "});
  // Unlike the recap, the detail keeps its codes and dates between runs, brought to 10 characters.
  r.fromCode = fit(r.fromCode, 10);
  r.toCode = fit(r.toCode, 10);
  FormFields f(41, "W+/B,W+/R");
  f.add(9, &r.fromCode, "@!");
  f.add(10, &r.toCode, "@!").valid = [&] { return accepted(itemRangeRefusal(r.fromCode, r.toCode)); };
  f.add(11, &r.from);
  f.add(12, &r.to).valid = [&] { return periodAccepted(r.from, r.to); };
  f.addPerPage(13, r.perPage, "99");
  return f.read();
}

}  // namespace

void LPBL() {
  // Only LPBL checks the screen guard. DPBL opens without one.
  if (!access::SCREENGUARD("L", "4").allowed) return;
  PurchaseRequest request;
  // Warns, collects the recap, and then pages it into the viewer.
  runPurchaseForm<PurchaseRequest>(request, readRecap, [](const PurchaseRequest& r) {
    ui::WARNING("Tunggu sedang Buat File Laporan", "Gr+/r");
    const PurchaseResult result = purchaseRecap(r);
    toViewer({kPurchaseWidth, "LHP"}, [&](PageSink& sink) { purchaseReport(r, result, sink); });
  });
}

void DPBL() {
  PurchaseDetailRequest request;
  // The value layout is chosen when PROGKODE contains "\ACC", and it sets the report's width.
  request.valueLayout = base::state().PROGKODE.find("\\ACC") != std::string::npos;
  request.from = request.to = base::today();
  runPurchaseForm<PurchaseDetailRequest>(request, readDetail, [](const PurchaseDetailRequest& r) {
    const std::vector<PurchaseDetailLine> lines = purchaseDetail(r);
    toViewer({purchaseDetailWidth(r.valueLayout), "LHP"},
             [&](PageSink& sink) { purchaseDetailReport(r, lines, sink); });
  });
}

}  // namespace bjadi::reports
