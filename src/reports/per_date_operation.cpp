// STP, STPGB: access, tables, forms and output (STP in modes 1 and 2).
#include "access/guard.h"
#include "base/dates.h"
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "reports/per_date_output.h"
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

bool readForm(int mode, PerDateRequest& r) {
  auto& con = console::screen();
  const char* box = "GR+/B";
  // Mode 2 has the extra warehouse field, so its box is one row taller.
  const int bottom = mode == 1 ? 12 : 13;
  // The 36-character lines start at column 22, inside the inner box.
  ui::ISHADOW(2, 19, bottom, 60, box);
  ui::ISHADOW(3, 20, 5, 59, box, true, true);
  ui::ISHADOW(6, 20, bottom - 1, 59, box, true, true);
  ui::CENTER_(19, 60, 4, "Stock per Tanggal : " + base::trim(r.branchName));
  std::vector<std::string> labels = {"    Kode Barang :", mode == 1 ? "s/d Kode Barang :" : "    Kode Barang :"};
  if (mode == 2) labels.push_back("    Kode Gudang :");
  labels.push_back("        Awal Dp :");
  labels.push_back("    per Tanggal :");
  for (size_t i = 0; i < labels.size(); ++i)
    con.write(7 + static_cast<int>(i), 22, fit(labels[i], 36), console::colorAttr(box));
  // The fields are padded to fixed widths before editing.
  r.fromCode = fit(r.fromCode, 10);
  r.toCode = fit(r.toCode, 10);
  r.gudang = fit(r.gudang, 4);
  std::string copy;
  FormFields f(40, "BG+/B,W+/R");
  // A blank code is accepted; otherwise the item lookup must succeed, with toCode passed as its
  // second argument.
  f.add(7, &r.fromCode, "@!").valid = [&] {
    return base::trim(r.fromCode).empty() || lookups::CARIMASTERBARANG(r.fromCode, r.toCode);
  };
  // copy only receives the lookup's second argument and is not used afterwards.
  f.add(8, &r.toCode, "@!").valid = [&] { return base::trim(r.toCode).empty() || lookups::CARIMASTERBARANG(r.toCode, copy); };
  int row = 9;
  // row advances only in mode 2, so there the transit and date fields sit one line lower.
  if (mode == 2) f.add(row++, &r.gudang, "@!").valid = [&] { return reportWarehouseAccepted(r.gudang); };
  f.add(row++, &r.transitFrom);
  f.add(row, &r.date);
  return f.read();
}

// The item code of the combined form: "?" opens the item pick list; a code
// no balance of the head office begins with stays in the field; a blank
// code takes every item.
bool checkCombinedItem(std::string& kode) {
  // A '?' anywhere in the code opens the lookup, which may rewrite kode; copy is discarded.
  if (kode.find('?') != std::string::npos) {
    std::string copy;
    lookups::CARIMASTERBARANG(kode, copy);
  }
  return accepted(itemPrefixRefusal(kode, "Stock"), "GR+/R");
}

bool readCombinedForm(CombinedPerDateRequest& r) {
  auto& con = console::screen();
  ui::ISHADOW(3, 23, 19, 55, "GR+/BG");
  const uint8_t attr = console::colorAttr("GR+/BG");
  std::vector<std::string> lines = {"  STOCK per TANGGAL GABUNGAN   ", "", "   Kode Barang  : ..........   ",
                                    "    per Tanggal : ..........   "};
  // The tenth label is written without the digit's blank so every line keeps the same width.
  for (int g = 1; g <= 10; ++g)
    lines.push_back(g < 10 ? "       Gudang " + std::to_string(g) + " : ....         " : "       Gudang 10: ....         ");
  lines.push_back("   Baris/halaman:              ");
  for (size_t i = 0; i < lines.size(); ++i) con.write(4 + static_cast<int>(i), 24, lines[i], attr);
  r.kode = fit(r.kode, 10);
  // Ten warehouse slots are always kept, one per form line.
  r.gudang.resize(10);
  double perPage = r.perPage;
  FormFields f(42, "G+/BG,W+/G");
  f.add(6, &r.kode, "@!").valid = [&] { return checkCombinedItem(r.kode); };
  f.add(7, &r.date);
  for (int g = 0; g < 10; ++g) {
    r.gudang[static_cast<size_t>(g)] = fit(r.gudang[static_cast<size_t>(g)], 4);
    std::string& field = r.gudang[static_cast<size_t>(g)];
    // Each check captures its own vector element by reference, so r.gudang must not be resized
    // while the form is read.
    f.add(8 + g, &field, "@!").valid = [&field] { return reportWarehouseAccepted(field); };
  }
  // The count is read through a double with picture "99" and written back after the read, whatever
  // the read returned.
  f.add(18, &perPage, "99");
  const bool ok = f.read();
  // The floor is 2, so entering 0 or 1 gives 2.
  r.perPage = std::max(2, static_cast<int>(perPage));
  return ok;
}

}  // namespace

void STP(int mode) {
  // Even with AlwaysSignIn, c.signedIn is checked before every use below.
  const access::Clearance c = access::SCREENGUARD("L", "2", access::GuardMode::AlwaysSignIn);
  if (!c.allowed) return;
  const std::optional<char> branch = reportBranch(c.signedIn ? c.signedIn->branch : c.branch);
  if (!branch || !openStockReportTables(StockReportTables::PerDate, *branch)) return;
  PerDateRequest request;
  request.branch = *branch;
  request.branchName = tableSetTitle(*branch);
  // The layout depends on the signed-in user's department; with no user an empty department is
  // passed.
  request.valueLayout = valueLayoutFor(c.signedIn ? c.signedIn->dept : std::string(), "XXXXXXX");
  const std::string ownWarehouse = fit(c.signedIn ? base::trim(c.signedIn->warehouse) : std::string(), 4);
  request.gudang = ownWarehouse;
  request.transitFrom = request.date = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readForm(mode, request)) {
    // Mode 1 has no warehouse field, so the user's own warehouse is put back after every form
    // read.
    if (mode == 1) request.gudang = ownWarehouse;
    // An empty date returns to the form with the other values kept.
    if (request.date.empty()) {
      ui::PESAN("Tanggal tidak boleh kosong");
      continue;
    }
    // Only choice 1 produces the workbook; any other result produces the text report.
    if (ui::ALERT("Output laporan ", {"Excel", "Text"}) == 1) {
      const PerDateResult result = stockPerDate(request);
      toOperatorWorkbook(perDateWorkbook(request, result), "STOCK");
    } else {
      // The viewer width is the length of the heading's "=" rule, and stockPerDate runs only when
      // toViewer invokes the callback.
      toViewer({static_cast<int>(perDateHeading(request)[2].lap.size()), "STOCK", 2},
               [&](PageSink& sink) { perDateReport(request, stockPerDate(request), sink); });
    }
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

void STPGB() {
  // STPGB opens the 'P' table set directly, with no access check before it.
  if (!openStockReportTables(StockReportTables::CombinedPerDate, 'P')) return;
  CombinedPerDateRequest request;
  request.date = base::today();
  auto& con = console::screen();
  const console::Region screen = con.saveScreen();
  while (readCombinedForm(request)) {
    // At least one warehouse must be chosen before the date is checked.
    if (chosenWarehouses(request).empty()) {
      ui::PESAN("gudang tidak boleh kosong");
      continue;
    }
    if (request.date.empty()) {
      ui::PESAN("Tanggal tidak boleh kosong");
      continue;
    }
    const std::vector<ReportLine> heading = combinedPerDateHeading(request);
    // heading[3] is the closing rule, whose length gives the viewer width.
    toViewer({static_cast<int>(heading[3].lap.size()), "STOCK AKHIR ", 0, 32, 4},
             [&](PageSink& sink) { combinedPerDateReport(request, combinedStockPerDate(request), sink); });
    con.restore(screen);
  }
  con.restore(screen);
  store::db().closeAll();
}

}  // namespace bjadi::reports
