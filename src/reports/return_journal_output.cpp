// The return journal (RTCB): with values for readers who may see them.
#include "reports/branch_shipment_output.h"
#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Every heading line is centred. The missing-branches line, when there is one, goes right after
// the period. The rules and column titles follow the width, 177 with values and 135 without.
std::vector<ReportLine> heading(const ReturnRequest& r, const std::string& missing) {
  const int width = returnJournalWidth(r);
  std::vector<ReportLine> h = {{"RETUR BARANG DARI CABANG : ", "C"},
                               {"PERIODE : " + base::dateText(r.from) + " s/d " + base::dateText(r.to), "C"}};
  if (!missing.empty()) h.push_back({missing, "C"});
  h.push_back({std::string(width, '='), "C"});
  h.push_back({r.values ? "Nomor           Tanggal    Kode       Nama                   Retur    Real     Var Tg Real "
                          "     Nilai Retur    Nilai Real      Variance Keterangan                               "
                        : "Nomor           Tanggal    Kode       Nama                   Retur    Real     Var Tg Real "
                          "   Keterangan                               ",
               "C"});
  h.push_back({std::string(width, '-'), "C"});
  return h;
}

// Gives the first amount, the second, and their difference, first minus second.
std::string values(double a, double b) {
  return masked(a, "9,999,999,999") + masked(b, "9,999,999,999") + masked(a - b, "9,999,999,999");
}

}  // namespace

int returnJournalWidth(const ReturnRequest& request) { return request.values ? 177 : 135; }

void returnJournalReport(const ReturnRequest& request, const ReturnResult& result, PageSink& sink) {
  PagedReport rp(sink, heading(request, result.missingBranches), request.perPage);
  rp.start();
  double grandReturned = 0, grandRealised = 0;
  for (const ReturnDocument& d : result.docs) {
    double returned = 0, realised = 0;
    for (const ReturnLine& l : d.lines) {
      // Values are priced at harga4 for each piece returned and each piece realised.
      const double vr = l.returned * l.harga4, vz = l.realised * l.harga4;
      rp.line(fit(d.number, 15) + " " + base::dateText(d.tanggal) + " " + fit(l.kode, 10) + " " + fit(l.nama, 20) +
              masked(l.returned, "9999999") + masked(l.realised, "9999999") + masked(l.returned - l.realised, "9999999") +
              " " + (l.realisedOn.empty() ? std::string(10, ' ') : base::dateText(l.realisedOn)) +
              (request.values ? values(vr, vz) : "") + " " + d.remark);
      // Checks for a page break after every line, so a document can continue on the next page.
      rp.breakIfFull();
      returned += vr;
      realised += vz;
    }
    // A document's subtotal is printed only when values are shown and the document has at least
    // two lines.
    if (request.values && d.lines.size() >= 2) {
      rp.line(std::string(94, ' ') + std::string(41, '-'));
      rp.line(std::string(80, ' ') + "** Jumlah ** " + values(returned, realised));
    }
    rp.line("");
    rp.breakIfFull();
    grandReturned += returned;
    grandRealised += realised;
  }
  // The closing rule is always drawn; the grand total only with values.
  rp.line(std::string(returnJournalWidth(request), '='));
  if (request.values)
    rp.line(std::string(70, ' ') + "** GRAND TOTAL **      " + values(grandReturned, grandRealised));
  rp.finish();
}

sheet::Workbook returnJournalWorkbook(const ReturnRequest& request, const ReturnResult& result) {
  sheet::Workbook book;
  const auto h = heading(request, result.missingBranches);
  book.setText("A1", h[0].lap);
  book.setText("A2", h[1].lap);
  const char* columns[] = {"NOMOR", "TANGGAL", "KODE", "NAMA", "RETUR", "REAL", "VAR", "TG. REAL", "NILAI RETUR",
                           "NILAI REAL", "VARIANCE", "KETERANGAN"};
  // The column titles go on row 4, and data starts on row 5.
  for (int c = 0; c < 12; ++c) book.setText(4, c + 1, columns[c]);
  book.setBold("A4:L4");
  book.setBorderWeight("A4:L4", sheet::kBorderThin);
  auto valueCells = [&](int r, double a, double b) {
    if (!request.values) return;  // values only for those who may see them
    book.setNumber(r, 9, a);
    book.setNumber(r, 10, b);
    book.setNumber(r, 11, a - b);
  };
  int r = 5;
  double grandReturned = 0, grandRealised = 0;
  for (const ReturnDocument& d : result.docs) {
    double returned = 0, realised = 0;
    for (const ReturnLine& l : d.lines) {
      book.setText(r, 1, base::rtrim(d.number));
      book.setDate(r, 2, d.tanggal);
      book.setText(r, 3, base::rtrim(l.kode));
      book.setText(r, 4, base::rtrim(l.nama));
      book.setNumber(r, 5, l.returned);
      book.setNumber(r, 6, l.realised);
      book.setNumber(r, 7, l.returned - l.realised);
      book.setDate(r, 8, l.realisedOn);
      valueCells(r, l.returned * l.harga4, l.realised * l.harga4);
      book.setText(r, 12, base::rtrim(d.remark));
      returned += l.returned * l.harga4;
      realised += l.realised * l.harga4;
      ++r;
    }
    // Unlike the printed report, every document gets a "Jumlah" row, even one with a single line.
    book.setText(r, 8, "Jumlah");
    valueCells(r++, returned, realised);
    grandReturned += returned;
    grandRealised += realised;
  }
  book.setText(r, 8, "TOTAL");
  valueCells(r, grandReturned, grandRealised);
  book.setBold("A" + std::to_string(r) + ":L" + std::to_string(r));
  book.setNumberFormat("I:K", sheet::kFormatAmount);
  book.autoFit("B:L");
  // Borders run from the first data row through the total row.
  book.setBorderWeight("A5:L" + std::to_string(r), sheet::kBorderThin);
  // The missing-branches note goes two rows under the total.
  if (!result.missingBranches.empty()) book.setText(r + 2, 1, result.missingBranches);
  return book;
}

}  // namespace bjadi::reports
