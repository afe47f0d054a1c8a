/*
 * Builds a per-item, per-warehouse recap of production receipts (form PROD+) or damaged-goods
 * notes (PRODR) over a date range, then renders it as a paged text report or as a workbook.
 * warehouseRecap reads the dated document lines and adds each line into one RecapRow per item
 * code, kept in a map so the rows come out in code order. It then drops rows that come to nothing
 * and attaches the product groups. Both outputs walk the groups through eachGroup and sum item
 * rows into group and grand totals with RecapSums. Each function recomputes the chosen warehouse
 * list from the request, so the columns only line up when recap and output get the same request.
 */
#include "production/warehouse_recap.h"

#include <cmath>
#include <map>

#include "base/dates.h"
#include "base/value.h"
#include "platform/sheet/cell_ref.h"
#include "production/dated_documents.h"
#include "store/access.h"

namespace bjadi::production {

namespace {

using reports::fit;

bool receipts(const WarehouseRecapRequest& r) { return r.kind == RecapKind::Receipts; }

// Cartons for the receipts (an item without a carton size counts its
// pieces, so nothing received drops out), pieces for the damaged goods.
double quantityOf(const WarehouseRecapRequest& r, const DocumentLine& line, double dos) {
  if (!receipts(r)) return line.keluar;
  // For example, 120 pieces received with a carton size of 24 give 5 cartons, which may be
  // fractional; with a carton size of 0 the 120 pieces are counted as they are.
  return dos > 0 ? line.masuk / dos : line.masuk;
}

std::string numberText(const WarehouseRecapRequest& r, double v) {
  // The leading space separates the columns, and both pictures are 10 characters, so every number
  // takes 11. Receipts keep two decimals because carton counts can be fractional.
  return " " + base::TRANSFORM(v, receipts(r) ? "999,999.99" : "99,999,999");
}

// perWarehouse is sized to the chosen warehouses. add indexes row.perWarehouse up to that size,
// which holds because warehouseRecap sizes each row from the same chosen list.
struct RecapSums {
  double total = 0, other = 0;
  std::vector<double> perWarehouse;
  explicit RecapSums(size_t n) : perWarehouse(n, 0) {}
  void add(const RecapRow& row) {
    total += row.total;
    other += row.other;
    for (size_t i = 0; i < perWarehouse.size(); ++i) perWarehouse[i] += row.perWarehouse[i];
  }
};

// The column order is total, other warehouses, then one per chosen warehouse, matching the heading
// in the report and in the workbook.
std::string columnsText(const WarehouseRecapRequest& r, double total, double other, const std::vector<double>& each) {
  std::string s = numberText(r, total) + numberText(r, other);
  for (double v : each) s += numberText(r, v);
  return s;
}

// The groups with at least one item, each with its items.
template <class Visit>
void eachGroup(const WarehouseRecap& recap, Visit visit) {
  for (const auto& g : recap.groups) {
    const std::vector<const RecapRow*> members = reports::membersOf(recap.rows, g);
    if (!members.empty()) visit(g, members);
  }
}

}  // namespace

// Names are compared after trimming and upper-casing, and only against earlier fields, so the
// first occurrence is accepted and a later copy is refused. For example, {" g1", "G1"} at index 1
// gives "Gudang G1 sudah dipilih". A blank field is never refused, and an index out of range
// throws through at().
std::optional<std::string> repeatedWarehouseRefusal(const std::vector<std::string>& warehouses, size_t index) {
  const std::string g = base::upper(base::trim(warehouses.at(index)));
  if (g.empty()) return std::nullopt;
  for (size_t i = 0; i < index; ++i)
    if (base::upper(base::trim(warehouses[i])) == g) return "Gudang " + g + " sudah dipilih";
  return std::nullopt;
}

// Order is kept and duplicates stay in. Because the lookup in warehouseRecap stops at the first
// match, the column of a repeated warehouse stays 0.
std::vector<std::string> chosenRecapWarehouses(const WarehouseRecapRequest& request) {
  std::vector<std::string> out;
  for (const auto& g : request.warehouses)
    if (!base::trim(g).empty()) out.push_back(base::upper(base::trim(g)));
  return out;
}

WarehouseRecap warehouseRecap(const WarehouseRecapRequest& r) {
  const std::vector<std::string> chosen = chosenRecapWarehouses(r);
  DatedDocumentsRequest select;
  select.forms = {receipts(r) ? "PROD+" : "PRODR"};
  select.from = r.from;
  select.to = r.to;
  select.skipNumbers = "FA";
  std::map<std::string, RecapRow> byCode;
  std::map<std::string, ItemFacts> items;
  for (const DocumentLine& line : datedDocumentLines(select)) {
    auto known = items.find(line.kode);
    // Item facts are fetched once per code and reused from the items map for later lines of the
    // same item.
    if (known == items.end()) known = items.emplace(line.kode, itemFacts(line.kode)).first;
    RecapRow& row = byCode[line.kode];
    // An empty perWarehouse marks a row that byCode has just created, so the name and group are
    // filled in once and the columns are sized to the chosen warehouses.
    if (row.perWarehouse.empty()) {
      row.item = {line.kode, known->second.nama, known->second.golongan};
      row.perWarehouse.assign(chosen.size(), 0);
    }
    const double q = quantityOf(r, line, known->second.dos);
    row.total += q;
    // The line's warehouse must equal a chosen name exactly. For example, with chosen {"A","B"}, a
    // line in "C" adds only to other, while the total gets every line.
    size_t w = 0;
    while (w < chosen.size() && chosen[w] != line.gudang) ++w;
    (w < chosen.size() ? row.perWarehouse[w] : row.other) += q;
  }
  WarehouseRecap recap;
  for (auto& [kode, row] : byCode)
    if (std::abs(row.total) > 1e-9) recap.rows.push_back(std::move(row));  // what comes to nothing is left out
  const reports::ProductGroup rest{"", "GOLONGAN BARU"};  // items of a group GOLONG does not list
  // Without a GOLONG table, every row goes into the single rest group, so the outputs still have
  // one group to walk.
  if (dbf::Area* golong = store::db().find("GOLONG")) {
    recap.groups = reports::groupsWithRest(*golong, recap.rows, rest);
  } else {
    for (auto& row : recap.rows) row.item.golongan = rest.kode;
    recap.groups = {rest};
  }
  return recap;
}

int warehouseRecapWidth(const WarehouseRecapRequest& r) {
  // The 46 fixed characters are the 4-digit counter, the 10-character code, the 30-character name
  // and two spaces. Each numeric column adds 11, for example 46 + 11·(2+3) = 101 with three
  // warehouses.
  return int(46 + 11 * (2 + chosenRecapWarehouses(r).size()));
}

void warehouseRecapReport(const WarehouseRecapRequest& r, const WarehouseRecap& recap, reports::PageSink& sink) {
  const std::vector<std::string> chosen = chosenRecapWarehouses(r);
  const std::string rule(size_t(warehouseRecapWidth(r)), '=');
  std::string head = "NO.  KODE       NAMA BARANG                        JUMLAH    GD LAIN";
  // Each warehouse name is right-aligned in 10 characters and cut at 10, so the headings sit over
  // the 11-character number columns.
  for (const auto& g : chosen) head += " " + std::string(10 - std::min<size_t>(10, g.size()), ' ') + g.substr(0, 10);
  reports::PagedReport page(sink,
                            {{receipts(r) ? "REKAP LHP per GUDANG" : "REKAP NPBR per GUDANG", "C"},
                             {"PERIODE : " + base::DTOC(r.from) + " s/d " + base::DTOC(r.to) +
                                  (receipts(r) ? "   (crt)" : "   (pcs)"),
                              "C"},
                             {rule, "C"},
                             {head, "C"},
                             {rule, "C"}},
                            55);
  // The page has to be started before any line is written.
  page.start();
  RecapSums total(chosen.size());
  eachGroup(recap, [&](const reports::ProductGroup& g, const std::vector<const RecapRow*>& members) {
    RecapSums group(chosen.size());
    int counter = 0;
    for (const RecapRow* row : members) {
      page.breakIfFull();  // 55 item rows a page
      page.line(base::TRANSFORM(double(++counter), "9999") + " " + fit(row->item.kode, 10) + " " +
                fit(row->item.nama, 30) + columnsText(r, row->total, row->other, row->perWarehouse));
      group.add(*row);
      total.add(*row);
    }
    // Five spaces plus 41 characters equals the 46-character item prefix, so the group sums sit
    // under the item columns.
    page.line(std::string(5, ' ') + fit("  Jumlah  " + g.nama, 41) +
              columnsText(r, group.total, group.other, group.perWarehouse));
    if (page.counter() > 50) page.pageBreak();  // 50 rows and a group total fill a page
  });
  page.line(rule, "C", false);
  page.line(std::string(5, ' ') + fit("  ** T O T A L **   ", 41) +
                columnsText(r, total.total, total.other, total.perWarehouse),
            "C", false);
  page.line(rule, "C", false);
  page.finish();
}

sheet::Workbook warehouseRecapWorkbook(const WarehouseRecapRequest& r, const WarehouseRecap& recap) {
  const std::vector<std::string> chosen = chosenRecapWarehouses(r);
  // This is the count of 1-based columns: five fixed ones plus one per warehouse. For example, 2
  // warehouses give 7, and columnName(6) names the last one.
  const int lastCol = 5 + int(chosen.size());
  const std::string last = sheet::columnName(lastCol - 1);  // 0-based
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  book.setText("A1", receipts(r) ? "REKAP LHP per GUDANG" : "REKAP NPBR per GUDANG");
  book.merge("A1:" + last + "1");
  book.setText("A2", "PERIODE : " + base::DTOC(r.from) + " To " + base::DTOC(r.to));
  book.merge("A2:" + last + "2");
  const char* fixed[] = {"NO.", "KODE", "NAMA BARANG", "JUMLAH", "GD LAIN"};
  // Columns are 1-based here: the fixed headings fill 1 to 5, and the warehouses start at 6,
  // matching the sums lambda.
  for (int c = 0; c < 5; ++c) book.setText(4, c + 1, fixed[c]);
  for (size_t w = 0; w < chosen.size(); ++w) book.setText(4, 6 + int(w), chosen[w]);
  book.setBold("A4:" + last + "4");
  book.setHorizontalAlignment("A4:" + last + "4", sheet::kAlignCenter);
  auto sums = [&](int row, double all, double other, const std::vector<double>& each) {
    book.setNumber(row, 4, all);
    book.setNumber(row, 5, other);
    for (size_t w = 0; w < each.size(); ++w) book.setNumber(row, 6 + int(w), each[w]);
  };
  // Item rows start at 5, directly under the heading row 4.
  int row = 5;
  RecapSums total(chosen.size());
  eachGroup(recap, [&](const reports::ProductGroup& g, const std::vector<const RecapRow*>& members) {
    RecapSums group(chosen.size());
    int counter = 0;
    for (const RecapRow* item : members) {
      book.setRow(row, 1, {double(++counter), item->item.kode, item->item.nama});
      sums(row++, item->total, item->other, item->perWarehouse);
      group.add(*item);
      total.add(*item);
    }
    book.setText(row, 2, "  Jumlah  ");
    book.setText(row, 3, g.nama);
    sums(row, group.total, group.other, group.perWarehouse);
    book.setFillColorIndex("A" + std::to_string(row) + ":" + last + std::to_string(row), 36);
    row += 2;  // and an empty row
  });
  book.setText(row, 3, "** T O T A L **");
  sums(row, total.total, total.other, total.perWarehouse);
  const std::string totalRow = "A" + std::to_string(row) + ":" + last + std::to_string(row);
  book.setFillColorIndex(totalRow, 45);
  book.setBold(totalRow);
  // From column D on, every column holds a quantity.
  book.setNumberFormat("D:" + last, sheet::kFormatQuantity);
  // The border runs from the heading row down to the grand-total row.
  book.setBorderWeight("A4:" + last + std::to_string(row), sheet::kBorderThin);
  book.autoFit("A:" + last);
  return book;
}

}  // namespace bjadi::production
