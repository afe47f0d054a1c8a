/*
 * Lays out the stock balance result two ways: as a paged text report and as a workbook. Both walk
 * result.groups in display order and take, for each group, the records whose golongan equals its
 * kode. They number those records from 1 and add each record's figures into a group sum and a
 * running total, printing a subtotal only for groups with lines and a nonzero quantity sum.
 * perWarehouse and valueLayout choose among four column layouts, and the heading from
 * balanceHeading sets the report width and repeats on every page. figures() feeds both the item
 * lines and the sums, so printed lines and subtotals come from the same numbers.
 */
#include "reports/balance_output.h"

#include <cmath>

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The four column headings, one per pair of perWarehouse and valueLayout. A heading's length is
// the report width and the length of the '=' rules, so a column added to an item line must be
// added here as well.
const char* kOnHandValue =
    "No. KODE       KDINDUK    NAMA                        JUMLAH       BOX  RT2 Jual     NILAI (Rp.)  /BOX  /PAK"
    "        HARGA       HARGA1       HARGA2       HARGA3       HARGA4";
const char* kOnHandWarehouse =
    "No. KODE       KDINDUK    NAMA                        JUMLAH       BOX  RT2 Jual  /BOX  /PAK";
const char* kPerWarehouseValue =
    "No. KODE        KDINDUK   NAMA                 GDG         JUMLAH       BOX       PCS     NILAI (Rp.)  /BOX"
    "  /PAK        HARGA       HARGA1       HARGA2       HARGA3       HARGA4";
const char* kPerWarehouseWarehouse =
    "No. KODE        KDINDUK   NAMA                 GDG         JUMLAH       BOX       PCS  /BOX  /PAK";

// Per-warehouse layouts are chosen first; valueLayout then adds the value and price columns.
std::string columns(const BalanceRequest& r) {
  if (r.perWarehouse) return r.valueLayout ? kPerWarehouseValue : kPerWarehouseWarehouse;
  return r.valueLayout ? kOnHandValue : kOnHandWarehouse;
}

// Running sums of one line, one group or the whole report. third means the sales average in
// cartons in the on-hand layout and the leftover pieces per warehouse.
struct BalanceSums {
  double q = 0, cartons = 0, third = 0, value = 0;
  void add(const BalanceSums& o) {
    q += o.q;
    cartons += o.cartons;
    third += o.third;
    value += o.value;
  }
};

// The figures of one record: STA's third column is the sales average in
// cartons, STPG's the loose pieces.
BalanceSums figures(const BalanceRequest& request, const BalanceRecord& r) {
  BalanceSums s;
  s.q = r.q;
  // The value counts every piece at harga4, whatever the other prices are.
  s.value = r.q * r.harga4;
  if (request.perWarehouse) {
    // Whole cartons are truncated toward zero and the pieces left over go to the third column: q
    // 25 with dos 12 gives 2 cartons and 1 piece. With dos 0 the cartons are 0 and all 25 pieces
    // land in the third column.
    s.cartons = r.dos == 0 ? 0 : std::trunc(r.q / r.dos);
    s.third = r.q - s.cartons * r.dos;
  } else {
    // On-hand lines do not truncate; both the cartons and the sales average go through base::DIV
    // with the carton size.
    s.cartons = base::DIV(r.q, r.dos);
    s.third = base::DIV(r.sales, r.dos);
  }
  return s;
}

// Five price columns; the one headed HARGA3 shows hpp.
std::string prices(const BalanceRecord& r) {
  std::string s;
  for (double p : {r.harga, r.harga1, r.harga2, r.hpp, r.harga4}) s += masked(p, "9,999,999.99");
  return s;
}

// Field order and widths must follow the heading chosen by columns(): the warehouse column appears
// only per warehouse, and the value and prices only in the value layout. The number mask "999"
// holds three digits, and numbering restarts in each group.
std::string itemLine(const BalanceRequest& request, const BalanceRecord& r, int number) {
  const BalanceSums f = figures(request, r);
  std::string s = base::TRANSFORM(static_cast<double>(number), "999") + " " + fit(r.kode, 10) + " " +
                  fit(r.patron, 10) + " " + fit(r.nama, 20);
  if (request.perWarehouse) s += " " + fit(r.gudang, 4);
  s += masked(f.q, "9,999,999,999") + masked(f.cartons, "9,999,999") + masked(f.third, "9,999,999");
  if (request.valueLayout) s += masked(f.value, "999,999,999,999");
  s += masked(r.dos, "99999") + masked(r.pak, "99999");
  if (request.valueLayout) s += prices(r);
  return s;
}

// The subtotal and total figures for the same columns as an item line, ending at the value. Per
// warehouse the third column gets ten blanks, so leftover pieces are never summed.
std::string sumFigures(const BalanceRequest& request, const BalanceSums& s) {
  std::string out = masked(s.q, "9,999,999,999") + masked(s.cartons, "9,999,999");
  out += request.perWarehouse ? std::string(10, ' ') : masked(s.third, "9,999,999");
  if (request.valueLayout) out += masked(s.value, "999,999,999,999");
  return out;
}

}  // namespace

// The heading string's length, so the viewer's width follows the chosen layout.
int balanceWidth(const BalanceRequest& request) { return static_cast<int>(columns(request).size()); }

// Five lines, all centred: title with branch and warehouse, date line, rule, column heading, rule.
// balanceReport reads index 3 for the width and reuses index 4 as the closing rule, so this order
// must stay. The sales window is shown only in the on-hand layout.
std::vector<ReportLine> balanceHeading(const BalanceRequest& request, const BalanceResult& result) {
  const std::string cols = columns(request);
  const std::string rule(cols.size(), '=');
  std::string line2 = "Per Tanggal " + base::dateText(request.today);
  if (!request.perWarehouse)
    line2 += " Rata2 Penjualan : " + base::dateText(result.salesFrom) + " s/d " + base::dateText(result.salesTo);
  return {{"STOCK AKHIR (" + request.branchTitle + ")  GUDANG : " + fit(request.gudang, 4), "C"},
          {line2, "C"},
          {rule, "C"},
          {cols, "C"},
          {rule, "C"}};
}

void balanceReport(const BalanceRequest& request, const BalanceResult& result, PageSink& sink) {
  const std::vector<ReportLine> heading = balanceHeading(request, result);
  // The dashed separator above each subtotal is as wide as the column heading.
  const size_t width = heading[3].lap.size();
  PagedReport pages(sink, heading, request.perPage + 1);
  pages.start();
  BalanceSums total;
  for (const ProductGroup& g : result.groups) {
    BalanceSums group;
    int number = 0;
    // Every group scans every record, so a record whose golongan matches no group kode is neither
    // printed nor counted in the total.
    for (const BalanceRecord& r : result.records) {
      if (r.golongan != g.kode) continue;
      // The group name goes out just before the group's first line, so a group without records
      // prints nothing.
      if (number == 0)
        pages.line(std::string(request.perWarehouse ? 26 : 15, ' ') + g.nama, "C", false);
      pages.line(itemLine(request, r, ++number));
      group.add(figures(request, r));
      // Once the page counter passes perPage + 1 the closing rule is drawn first, so a page broken
      // by breakIfFull ends under a rule.
      if (pages.counter() > request.perPage + 1) {
        pages.line(heading[4].lap, "C", false);
        pages.breakIfFull();
      }
    }
    // Added before the check below, so the grand total still includes groups whose subtotal is
    // left out.
    total.add(group);
    // A group whose quantities cancel, say +5 and -5 pieces, prints its lines but no subtotal.
    if (number == 0 || group.q == 0) continue;
    pages.line(std::string(width, '-'));
    if (request.perWarehouse)
      pages.line("    " + std::string("   jumlah ") + std::string(12, ' ') + fit(g.nama, 30) + std::string(5, ' ') +
                 sumFigures(request, group));
    else
      pages.line("    " + std::string("              jumlah ") + " " + fit(g.nama, 30) + sumFigures(request, group));
    pages.line("");
  }
  pages.line(heading[4].lap, "C", false);
  const std::string lead = request.perWarehouse ? std::string(22, ' ') : std::string(21, ' ') + " ";
  pages.line("    " + lead + "** TOTAL **         " + (request.perWarehouse ? std::string(5, ' ') : "") +
                 sumFigures(request, total),
             "C", false);
  pages.finish();
}

// Builds the workbook with its own column set: unlike the text report, it shows KDINDUK only per
// warehouse. Titles go in A1 and A2 and column heads in row 4. Each group then gets a name row,
// its item rows and a "Jumlah" row, and a TOTAL row follows after one blank row.
sheet::Workbook balanceWorkbook(const BalanceRequest& request, const BalanceResult& result) {
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  const std::vector<ReportLine> heading = balanceHeading(request, result);
  book.setText("A1", heading[0].lap);
  book.setText("A2", heading[1].lap);
  const bool pw = request.perWarehouse, value = request.valueLayout;
  // The head order must match the order in which item cells are written below, since those cells
  // are placed by a running column counter.
  std::vector<std::string> heads = {"NO.", "KODE"};
  if (pw) heads.push_back("KDINDUK");
  heads.push_back("NAMA BARANG");
  if (pw) heads.push_back("GUDANG");
  for (const char* h : {"JUMLAH", "BOX"}) heads.push_back(h);
  heads.push_back(pw ? "PCS" : "RATA2 JUAL");
  if (value) heads.push_back("NILAI (Rp.)");
  for (const char* h : {"/BOX", "/PAK"}) heads.push_back(h);
  if (value)
    for (const char* h : {"HARGA", "HARGA1", "HARGA2", "HARGA3", "HARGA4"}) heads.push_back(h);
  const int nCols = static_cast<int>(heads.size());
  for (int c = 0; c < nCols; ++c) book.setText(4, c + 1, heads[static_cast<size_t>(c)]);
  const std::string lastCol = columnLetter(nCols);
  // Per warehouse, NO., KODE, KDINDUK, NAMA BARANG and GUDANG come first, putting JUMLAH in column
  // 6; on hand only NO., KODE and NAMA BARANG precede it, giving 4.
  const int q = pw ? 6 : 4;  // the JUMLAH column
  int row = 4;
  BalanceSums total;
  for (const ProductGroup& g : result.groups) {
    BalanceSums group;
    int number = 0;
    for (const BalanceRecord& r : result.records) {
      // The rows kept here differ from the text report. Per warehouse a zero quantity drops the
      // row; on hand a row is dropped when q plus sales is zero, which also drops q 5 with sales
      // -5 and every record kept only by includeEmpty.
      if (r.golongan != g.kode || (pw ? r.q == 0 : r.q + r.sales == 0)) continue;
      // The group name row is written only when the group has a row that passes the filter; per
      // warehouse its D cell gets font colour 36.
      if (number == 0) {
        ++row;
        book.setText(row, pw ? 4 : 3, g.nama);
        if (pw) book.setFontColorIndex("D" + std::to_string(row), 36);
      }
      ++row;
      const BalanceSums f = figures(request, r);
      group.add(f);
      int c = 1;
      book.setNumber(row, c++, ++number);
      book.setText(row, c++, r.kode);
      if (pw) book.setText(row, c++, r.patron);
      book.setText(row, c++, r.nama);
      if (pw) book.setText(row, c++, base::rtrim(r.gudang));
      // The same quantity, cartons and third figures the group sums add.
      for (double v : {f.q, f.cartons, f.third}) book.setNumber(row, c++, v);
      if (value) book.setNumber(row, c++, f.value);
      book.setNumber(row, c++, r.dos);
      book.setNumber(row, c++, r.pak);
      if (value)
        for (double p : {r.harga, r.harga1, r.harga2, r.hpp, r.harga4}) book.setNumber(row, c++, p);
    }
    total.add(group);
    // Group and total sums take only rows that passed the filter above, so they can differ from
    // the text report's.
    if (number == 0 || group.q == 0) continue;
    ++row;
    book.setText(row, pw ? 3 : 2, "Jumlah");
    book.setText(row, pw ? 4 : 3, g.nama);
    book.setNumber(row, q, group.q);
    book.setNumber(row, q + 1, group.cartons);
    // The third column has no subtotal per warehouse; the value still sits at q + 3, leaving the
    // PCS cell empty.
    if (!pw) book.setNumber(row, q + 2, group.third);
    if (value) book.setNumber(row, q + 3, group.value);
    ++row;
  }
  ++row;
  book.setText(row, pw ? 4 : 3, "TOTAL");
  book.setNumber(row, q, total.q);
  book.setNumber(row, q + 1, total.cartons);
  if (!pw) book.setNumber(row, q + 2, total.third);
  if (value) book.setNumber(row, q + 3, total.value);

  const std::string qc = columnLetter(q);
  book.setNumberFormat(qc + ":" + qc, sheet::kFormatQuantity);
  // The BOX and third columns share one format: quantity per warehouse, amount on hand.
  book.setNumberFormat(columnLetter(q + 1) + ":" + columnLetter(q + 2),
                       pw ? sheet::kFormatQuantity : sheet::kFormatAmount);
  const int perBox = q + (value ? 4 : 3);  // "/BOX" and "/PAK"
  book.setNumberFormat(columnLetter(perBox) + ":" + columnLetter(perBox + 1), sheet::kFormatQuantity);
  // Centring of the head row and bold titles are applied only in the value layout.
  if (value) {
    book.setNumberFormat(columnLetter(q + 3) + ":" + columnLetter(q + 3), sheet::kFormatAmount);
    // On hand with values, q is 4, so NILAI is column 7, /BOX and /PAK are 8 and 9, and the five
    // prices run from column 10 to the last.
    book.setNumberFormat(columnLetter(q + 6) + ":" + lastCol, sheet::kFormatAmount);
    book.setHorizontalAlignment("A4:" + lastCol + "4", sheet::kAlignCenter);
    book.setVerticalAlignment("A4:" + lastCol + "4", sheet::kAlignCenter);
    book.setBold("A1:" + lastCol + "4");
  }
  if (pw) {
    book.setFontSize("1:2", 12);
    book.setColumnWidth("A:A", 5);
    book.setColumnWidth("B:B", 12);
  }
  book.autoFit("B:" + lastCol);
  // Thin borders run from the head row down to the TOTAL row.
  book.setBorderWeight("A4:" + lastCol + std::to_string(row), sheet::kBorderThin);
  return book;
}

}  // namespace bjadi::reports
