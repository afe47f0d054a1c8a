/*
 * Lays out an ArrivalResult as a workbook: two title rows, a two-row heading, one row per item and
 * warehouse, then a total row. values flattens each row into numbers in column order from E, so
 * the write loop only has to index by column. When missingBranches is not empty, the extra column
 * AY and a line naming the branches are added.
 */
#include "reports/arrival_output.h"

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The column numbers are 1-based, so 5 is E. Together, values produces 47 numbers, covering E to
// AY.
constexpr int kFirstValue = 5;         // E: opening pieces
constexpr int kUnderWayColumn = 13;    // M
constexpr int kArrivedColumn = 31;     // AE
constexpr int kLastColumn = 50;        // AX: closing cartons
constexpr int kUncheckedColumn = 51;   // AY

// The row's values from column E on, in column order.
std::vector<double> values(const ArrivalRow& r) {
  auto pair = [&](std::vector<double>& v, double pieces) {
    v.push_back(pieces);
    // For example, 48 pieces with a DOS of 24 give 2 cartons; a DOS of 0 gives 0 cartons.
    v.push_back(base::DIV(pieces, r.dos));
  };
  std::vector<double> v;
  pair(v, r.opening);
  pair(v, r.production);
  pair(v, r.transferIn);
  pair(v, r.transferOut);
  for (double q : r.underWay) v.push_back(base::DIV(q, r.dos));
  for (double q : r.arrived) v.push_back(base::DIV(q, r.dos));
  pair(v, r.closing);
  v.push_back(base::DIV(r.unchecked, r.dos));
  return v;
}

}  // namespace

sheet::Workbook arrivalWorkbook(const ArrivalRequest& request, const ArrivalResult& result) {
  sheet::Workbook book;
  const bool unchecked = !result.missingBranches.empty();
  const int lastColumn = unchecked ? kUncheckedColumn : kLastColumn;
  const std::string last = columnLetter(lastColumn);
  // The titles are merged up to AA, whatever the last column is.
  book.merge("A1:AA1");
  book.setText("A1", "NEW REKAPITULASI MUTASI BARANG");
  book.merge("A2:AA2");
  book.setText("A2", "From : " + base::dateText(request.from) + " To " + base::dateText(request.to));
  const std::pair<const char*, const char*> single[] = {{"A", "NO"}, {"B", "KODE"}, {"C", "NAMA"}, {"D", "GUDANG"}};
  for (const auto& [col, text] : single) {
    // The single headings are merged over both heading rows.
    book.merge(std::string(col) + "4:" + col + "5");
    book.setText(std::string(col) + "4", text);
  }
  const std::pair<int, const char*> pairs[] = {{5, "AWAL"}, {7, "LHP"}, {9, "MASUK"}, {11, "KELUAR"}, {49, "AKHIR"}};
  for (const auto& [col, text] : pairs) {
    // Each pair heading spans two columns, with QTY and CRT beneath.
    book.merge(columnLetter(col) + "4:" + columnLetter(col + 1) + "4");
    book.setText(4, col, text);
    book.setText(5, col, "QTY");
    book.setText(5, col + 1, "CRT");
  }
  book.merge("M4:AD4");
  book.setText("M4", "DALAM PROSES PENGIRIMAN (CARTON)");
  book.merge("AE4:AV4");
  book.setText("AE4", "KIRIMAN SUDAH SAMPAI (CARTON)");
  // Each destination heading is written twice, once under the under-way block and once under the
  // arrived block.
  for (int d = 0; d < kDestinations; ++d) {
    book.setText(5, kUnderWayColumn + d, kArrivalDestinations[d].heading);
    book.setText(5, kArrivedColumn + d, kArrivalDestinations[d].heading);
  }
  if (unchecked) {
    book.merge("AY4:AY5");
    book.setText("AY4", "BELUM DICEK (CRT)");
  }
  book.setHorizontalAlignment("A1:" + last + "5", sheet::kAlignCenter);
  book.setVerticalAlignment("A1:" + last + "5", sheet::kAlignCenter);
  book.setBold("A1:" + last + "5");
  book.setColumnWidth("A:A", 5);

  int row = 6;
  // One running sum per written column: 46 without AY, 47 with it.
  std::vector<double> total(lastColumn - kFirstValue + 1, 0.0);
  for (const ArrivalRow& r : result.rows) {
    // The first data row is 6, so the numbering starts at 1.
    book.setRow(row, 1, {double(row - 5), base::rtrim(r.kode), base::rtrim(r.nama), base::rtrim(r.gudang)});
    const std::vector<double> v = values(r);
    for (int c = kFirstValue; c <= lastColumn; ++c) {
      book.setNumber(row, c, v[c - kFirstValue]);
      total[c - kFirstValue] += v[c - kFirstValue];
    }
    ++row;
  }
  // Every column of the total row is the sum of the rows above it.
  book.setText(row, 3, "JUMLAH");
  for (int c = kFirstValue; c <= lastColumn; ++c) book.setNumber(row, c, total[c - kFirstValue]);
  const std::string totalRow = std::to_string(row);
  book.setFillColorIndex("A" + totalRow + ":" + last + totalRow, 46);
  book.setBold("A" + totalRow + ":" + last + totalRow);
  book.setNumberFormat("E:" + last, sheet::kFormatAmount);
  book.autoFit("B:" + last);
  book.setBorderWeight("A4:" + last + totalRow, sheet::kBorderThin);
  if (unchecked) {
    // The branch text goes two rows below the total row, in column B.
    book.setText(row + 2, 2, result.missingBranches);
    book.setBold("B" + std::to_string(row + 2));
  }
  return book;
}

}  // namespace bjadi::reports
