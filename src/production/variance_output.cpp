// The pages and the workbook of the realisation variance (HP3, HP4, HP5).
#include <map>

#include "base/dates.h"
#include "base/value.h"
#include "platform/sheet/cell_ref.h"
#include "production/realisation_variance.h"

namespace bjadi::production {

namespace {

using reports::fit;
using reports::fitRight;

// Widths of one quantity and one value column in the printed pages.
constexpr int kQty = 13, kValue = 18;

// Boxes print with two decimals, pieces as whole numbers, each in kQty columns.
std::string qty(double v, bool inBoxes) { return base::TRANSFORM(v, inBoxes ? "99,999,999.99" : "9,999,999,999"); }
std::string value(double v) { return base::TRANSFORM(v, "999,999,999,999.99"); }
// An unrealised line has no date: blanks, not dashes.
std::string date(const Date& d) { return d.empty() ? std::string(10, ' ') : base::DTOC(d); }

std::string period(const VarianceRequest& r) {
  // Kind "LHP" is titled job; any other kind non-job.
  return std::string(r.kind == "LHP" ? "JOB" : "NON JOB") + "  TANGGAL : " + base::DTOC(r.from) + " s/d " + base::DTOC(r.to);
}

std::vector<std::string> quantityHeadings(bool inBoxes) {
  if (inBoxes) return {"JUM BOX", "REAL BOX", "VAR BOX"};
  return {"QTY", "REAL", "VAR"};
}

// Quantities are summed in boxes or pieces as the request asks, but values always use the produced
// and realised quantities as stored times the price; each variance is realised minus produced,
// e.g. 90 realised against 100 produced gives -10.
struct VarianceSums {
  double produced = 0, realised = 0, hp = 0, real = 0;
  void add(const VarianceLine& l, bool inBoxes) {
    produced += l.shown(l.produced, inBoxes);
    realised += l.shown(l.realised, inBoxes);
    hp += l.produced * l.price;
    real += l.realised * l.price;
  }
  std::string quantities(bool inBoxes) const {
    return qty(produced, inBoxes) + qty(realised, inBoxes) + qty(realised - produced, inBoxes);
  }
  std::string values() const { return value(hp) + value(real) + value(real - hp); }
};

// 10 + 1 + 10 + 1 + 20 + 1 + 10 + 1 + 10 + 1 + 20 + 1 + 10 + 1 + 10 = 107: two dates with their
// codes and names, the note and the job.
constexpr int kTextColumns = 107;  // dates, codes, names, note and job

void pages(reports::PageSink& sink, const std::string& title, const VarianceRequest& r, int width,
           const std::string& heading, const std::vector<std::string>& body, const std::string& total) {
  // The rule spans the whole report width and frames the heading in the page header.
  const std::string rule(size_t(width), '=');
  reports::PagedReport page(sink, {{title, "C"}, {period(r), "C"}, {rule, "C"}, {heading, "C"}, {rule, "C"}},
                            r.perPage);
  page.start();
  for (const std::string& l : body) {
    // The page breaks before a body line when full; the rule and total follow the last body line.
    page.breakIfFull();
    page.line(l);
  }
  page.line(rule, "C", false);
  page.line(total, "C", false);
  page.finish();
}

}  // namespace

// 107 + 39 = 146 columns without values, 146 + 54 = 200 with them.
int varianceDetailWidth(const VarianceRequest& r) { return kTextColumns + 3 * kQty + (r.values ? 3 * kValue : 0); }

void varianceDetailReport(const VarianceRequest& r, const std::vector<VarianceLine>& lines, reports::PageSink& sink) {
  std::string heading = "TANGGAL    KODE       NAMA BARANG          TANGGAL    KODE       NAMA BARANG          "
                        "NO. LHP    NO. JOB   ";
  for (const std::string& h : quantityHeadings(r.inBoxes)) heading += fitRight(h, kQty);
  if (r.values)
    for (const char* h : {"HP", "REAL", "VAR"}) heading += fitRight(h, kValue);
  std::vector<std::string> body;
  VarianceSums total;
  for (const VarianceLine& l : lines) {
    VarianceSums one;
    one.add(l, r.inBoxes);
    total.add(l, r.inBoxes);
    body.push_back(date(l.noteDate) + " " + fit(l.code, 10) + " " + fit(l.name, 20) + " " + date(l.realisedOn) + " " +
                   fit(l.received, 10) + " " + fit(l.receivedName, 20) + " " + fit(l.note, 10) + " " + fit(l.job, 10) +
                   one.quantities(r.inBoxes) + (r.values ? one.values() : ""));
  }
  pages(sink, "VARIAN REALISASI HASIL PRODUKSI (DETAIL)", r, varianceDetailWidth(r), heading, body,
        fitRight("** T O T A L **", kTextColumns) + total.quantities(r.inBoxes) + (r.values ? total.values() : ""));
}

// 4 + 1 + 10 + 1 + 20 + 1 = 37 text columns plus six quantities: 115.
int varianceRecapWidth() { return 37 + 6 * kQty; }

void varianceRecapReport(const VarianceRequest& r, const std::vector<VarianceLine>& lines, reports::PageSink& sink) {
  struct Item {
    std::string name;
    VarianceSums boxes, pieces;
  };
  // The map orders the recap by item code; each item keeps the name of its last line and is
  // numbered in code order.
  std::map<std::string, Item> items;
  VarianceSums boxes, pieces;
  for (const VarianceLine& l : lines) {
    Item& it = items[l.code];
    it.name = l.name;
    // The recap sums every line in boxes and in pieces, whatever the request's inBoxes says.
    it.boxes.add(l, true);
    it.pieces.add(l, false);
    boxes.add(l, true);
    pieces.add(l, false);
  }
  std::string heading = "No.  KODE       NAMA                 ";
  for (const char* h : {"QTY BOX", "REAL BOX", "VAR BOX", "QTY PCS", "REAL PCS", "VAR PCS"}) heading += fitRight(h, kQty);
  std::vector<std::string> body;
  int counter = 0;
  for (const auto& [code, it] : items)
    body.push_back(base::TRANSFORM(double(++counter), "9999") + " " + fit(code, 10) + " " + fit(it.name, 20) + " " +
                   it.boxes.quantities(true) + it.pieces.quantities(false));
  pages(sink, "VARIAN REALISASI HASIL PRODUKSI (REKAP)", r, varianceRecapWidth(), heading, body,
        fitRight("** T O T A L **", 37) + boxes.quantities(true) + pieces.quantities(false));
}

sheet::Workbook varianceDetailWorkbook(const VarianceRequest& r, const std::vector<VarianceLine>& lines) {
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  book.setText(1, 1, "VARIAN REALISASI HASIL PRODUKSI (DETAIL)");
  book.setText(2, 1, period(r));
  book.merge("A1:P1");
  book.merge("A2:P2");
  book.setBold("A1:A2");
  std::vector<std::string> heads = {"TANGGAL", "KODE", "NAMA BARANG", "TANGGAL", "KODE", "NAMA BARANG", "NO. LHP", "NO. JOB"};
  for (const std::string& h : quantityHeadings(r.inBoxes)) heads.push_back(h);
  if (r.values)
    for (const char* h : {"HP", "REAL", "VAR"}) heads.push_back(h);
  for (size_t c = 0; c < heads.size(); ++c) book.setText(4, int(c) + 1, heads[c]);
  // Eight text columns plus three quantities end at K; three values more end at N.
  const std::string lastColumn = r.values ? "N" : "K";
  book.setBold("A4:" + lastColumn + "4");
  book.setHorizontalAlignment("A4:" + lastColumn + "4", sheet::kAlignCenter);
  int row = 5;
  VarianceSums total;
  auto numbers = [&](const VarianceSums& s) {
    const double v[] = {s.produced, s.realised, s.realised - s.produced, s.hp, s.real, s.real - s.hp};
    // Quantities start at column 9 (I), right after the eight text cells.
    for (int c = 0; c < (r.values ? 6 : 3); ++c) book.setNumber(row, 9 + c, v[c]);
  };
  for (const VarianceLine& l : lines) {
    VarianceSums one;
    one.add(l, r.inBoxes);
    total.add(l, r.inBoxes);
    book.setRow(row, 1, {l.noteDate, l.code, l.name, l.realisedOn, l.received, l.receivedName, l.note, l.job});
    numbers(one);
    ++row;
  }
  // The total's label goes under NO. JOB in column 8.
  book.setText(row, 8, "TOTAL");
  numbers(total);
  const std::string last = std::to_string(row);
  // The total row is filled and made bold across the used columns.
  book.setFillColorIndex("A" + last + ":" + lastColumn + last, 45);
  book.setBold("A" + last + ":" + lastColumn + last);
  // Amounts are formatted from I5 to the total row; columns A and D hold the dates.
  book.setNumberFormat("I5:" + lastColumn + last, sheet::kFormatAmount);
  book.setNumberFormat("A5:A" + last, sheet::kFormatDate);
  book.setNumberFormat("D5:D" + last, sheet::kFormatDate);
  book.setBorderWeight("A4:" + lastColumn + last, sheet::kBorderThin);
  book.autoFit("A:" + lastColumn);
  return book;
}

}  // namespace bjadi::production
