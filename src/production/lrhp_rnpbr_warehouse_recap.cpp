// LRHP and RNPBR: the recap per warehouse of production receipts and of
// damaged-goods notes (warehouse_recap.h).
#include "base/dates.h"
#include "base/value.h"
#include "entry/entry_tables.h"
#include "platform/console/console.h"
#include "production/dated_documents.h"
#include "production/production.h"
#include "production/warehouse_recap.h"
#include "reports/report_screen.h"
#include "ui/message.h"

namespace bjadi::production {

namespace {

// The screen column of the first dot of a form line as TOM centres it.
int fieldColumn(const std::string& line, size_t from = 0) {
  // TOM centres each line on an 80-column screen. For the 38-character date line with its first
  // dot at offset 16, the field starts at 40 - 19 + 16 = 37.
  return 40 - (int(line.size()) + 1) / 2 + int(line.find('.', from));
}

std::string warehouseLabel(size_t n) {
  const std::string number = std::to_string(n);
  // The number is padded to two places, so 3 gives "Gudang  3 : ....".
  return "Gudang " + std::string(2 - number.size(), ' ') + number + " : ....";
}

// Period and warehouses; the warehouses in one column, or two when there
// are more than ten.
bool readForm(WarehouseRecapRequest& r) {
  // With 11 warehouses there are 6 rows: warehouses 1 to 6 in the first column and 7 to 11 in the
  // second.
  const size_t count = r.warehouses.size(), rows = count > 10 ? (count + 1) / 2 : count;
  std::vector<std::string> lines = {"      Tanggal : ..........            ",
                                    "  s/d Tanggal : ..........            "};
  if (count > 10) lines = {"          Tanggal : ..........           ", "      s/d Tanggal : ..........           "};
  for (size_t i = 0; i < rows; ++i)
    lines.push_back(count > 10 ? "  " + warehouseLabel(i + 1) + "      " + warehouseLabel(i + 1 + rows) + "  "
                               : "    " + warehouseLabel(i + 1) + "                ");
  reports::TOM(r.kind == RecapKind::Receipts ? "REKAP LHP per GUDANG" : "REKAP NPBR per GUDANG", lines);
  // Column 0 is given here because every field below sets its own column.
  reports::FormFields f(0, "W+/B,W+/R");
  f.add(9, &r.from).col = fieldColumn(lines[0]);
  f.add(10, &r.to).col = fieldColumn(lines[1]);
  for (size_t i = 0; i < count; ++i) {
    r.warehouses[i] = reports::fit(r.warehouses[i], 4);
    // Warehouse index i sits on row i % rows, in the first column while i < rows. With 6 rows,
    // index 7 lands on row 1 of the second column.
    const size_t row = i % rows;
    const std::string& line = lines[2 + row];
    // The search starts at offset 10 so it skips the first label and finds the second column's.
    const size_t second = line.find("Gudang", 10);
    ui::GetField& g = f.add(11 + int(row), &r.warehouses[i], "@!");
    g.col = fieldColumn(line, i < rows ? 0 : second);
    // The check takes `r` by reference and `i` by value. It refuses a warehouse that is not
    // accepted or that repeats another entry in the list.
    g.valid = [&r, i] {
      return reports::reportWarehouseAccepted(r.warehouses[i]) &&
             reports::accepted(repeatedWarehouseRefusal(r.warehouses, i));
    };
  }
  return f.read();
}

void recapScreen(RecapKind kind) {
  if (!openDatedDocumentTables()) {
    entry::closeTables();
    return;
  }
  WarehouseRecapRequest request;
  request.kind = kind;
  request.from = request.to = base::today();
  // The number of warehouse slots depends on the kind of recap.
  request.warehouses.resize(size_t(maxRecapWarehouses(kind)));
  auto& con = console::screen();
  const console::Region form = con.saveScreen();
  reports::runReportForm([&] { return readForm(request); }, [&] {
    if (!reports::periodAccepted(request.from, request.to)) return;
    // Receipts go straight to the viewer. Damaged-goods notes are summed once and then offered as
    // screen or workbook output.
    if (kind == RecapKind::Receipts) {
      reports::toViewer({warehouseRecapWidth(request), "KARTU", 2}, [&](reports::PageSink& sink) {
        warehouseRecapReport(request, warehouseRecap(request), sink);
      });
      return;
    }
    const WarehouseRecap recap = warehouseRecap(request);
    // Choices 1 and 2 repeat the menu over the same sums; "Exit" or any other answer ends it.
    for (int choice; (choice = ui::ALERT("Output laporan", {"Monitor", "Excell", "Exit"})) == 1 || choice == 2;) {
      if (choice == 1)
        reports::toViewer({warehouseRecapWidth(request), "KARTU", 2},
                          [&](reports::PageSink& sink) { warehouseRecapReport(request, recap, sink); });
      else
        reports::toOperatorWorkbook(warehouseRecapWorkbook(request, recap), "NPBR");
      // The form screen is restored after each output so that the menu and the form show again
      // cleanly.
      con.restore(form);
    }
  });
}

}  // namespace

void LRHP() { recapScreen(RecapKind::Receipts); }
void RNPBR() { recapScreen(RecapKind::DamagedGoods); }

}  // namespace bjadi::production
