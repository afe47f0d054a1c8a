/*
 * Lays out delivery evaluation rows in two ways: as a paged text report written to a PageSink, and
 * as a spreadsheet workbook. The report gives PagedReport a fixed heading, then prints one
 * numbered line per row and keeps running value and box totals. The workbook writes a two-row
 * heading of merged captions, then one row per evaluation row starting at row 6, then a JUMLAH
 * row, and formats the columns last. The text report puts the administrative return in the status
 * column in place of the status, while the workbook puts them in separate columns.
 */
#include "dispatch/evaluation_output.h"

#include "base/dates.h"
#include "base/value.h"
#include "reports/card_rules.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::TRANSFORM;
using reports::fit;

namespace {

// The status column text: the administrative return reference when one is set, otherwise the stage
// status.
std::string shown(const EvaluationRow& r) { return r.administrativeReturn.empty() ? r.status : r.administrativeReturn; }

}  // namespace

void evaluationReport(const EvaluationRequest& request, const std::vector<EvaluationRow>& rows,
                      reports::PageSink& sink) {
  // With no rows nothing is written, not even the heading.
  if (rows.empty()) return;
  const std::string rule(kEvaluationWidth, '=');
  const std::vector<reports::ReportLine> heading = {
      {"EVALUASI PENGIRIMAN BARANG KE RELASI : " + base::trim(request.relasi), "C"},
      {"PERIODE : " + DTOC(request.from) + " s/d " + DTOC(request.to), "C"},
      {rule, "C"},
      {std::string(110, ' ') + "--------------------------TANGGAL MEMO--------------------------", "C"},
      {"NO |RELASI    NAMA                           KOTA         NO. SJ        NO. PO          TG. SJ     TG. PO     "
       "GUDANG     DRIVER     ADMIN      PIUTANG    KOLEKTOR   PELUNASAN             NILAI       BOX STATUS         "
       "KETERANGAN                    ",
       "C"},
      {rule, "C"}};
  reports::PagedReport pages(sink, heading, request.perPage);
  pages.start();
  double value = 0, boxes = 0;
  int n = 0;
  // Value and boxes are never reset, so each page's closing line shows totals from the first row
  // up to that page, not a page subtotal.
  auto closing = [&] {
    pages.line(rule, "C", false);
    pages.line(std::string(161, ' ') + "** JUMLAH **  " + TRANSFORM(value, "99,999,999,999.99") +
                   TRANSFORM(boxes, " 9,999,999"),
               "C", false);
  };
  for (const auto& r : rows) {
    // The totals line is written before breakIfFull, so every full page ends with the running
    // totals; the first row never triggers a break.
    if (n > 0 && pages.counter() > request.perPage) {
      closing();
      pages.breakIfFull();
    }
    value += r.value;
    boxes += r.boxes;
    std::string dates = DTOC(r.admin) + " " + DTOC(r.driver) + " " + DTOC(r.back) + " " + DTOC(r.receivables) + " " +
                        DTOC(r.billed) + " ";
    // An unpaid row gets blanks in place of the payment date and its separator, so the value and
    // status columns stay aligned with the heading.
    dates += r.paid.empty() ? std::string(11, ' ') : DTOC(r.paid) + " ";
    pages.line(TRANSFORM(double(++n), "999") + " " + fit(r.relasi, 9) + " " + fit(r.nama, 30) + " " + fit(r.kota, 12) +
               " " + fit(r.invoice, 13) + " " + fit(r.orderNumber, 15) + " " + DTOC(r.tanggal) + " " + DTOC(r.pesan) +
               " " + dates + TRANSFORM(r.value, " 9,999,999,999.99") + TRANSFORM(r.boxes, " 9,999,999") + " " +
               shown(r));
  }
  closing();
  pages.finish();
}

sheet::Workbook evaluationWorkbook(const EvaluationRequest& request, const std::vector<EvaluationRow>& rows) {
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  book.setText("A1", "EVALUASI PENGIRIMAN BARANG KE RELASI : " + base::trim(request.relasi));
  book.setText("A2", "PERIODE : " + DTOC(request.from) + " s/d " + DTOC(request.to));
  const char* single[] = {"A", "NO.", "B", "RELASI", "C", "NAMA", "D", "KOTA", "E", "NO. SJ", "F", "NO. PO",
                          "G", "TG. SJ", "H", "TG. PO", "O", "NILAI", "P", "BOX", "Q", "STATUS", "R", "KETERANGAN",
                          "X", "UMUR SJ"};
  // The table holds column letter and caption pairs, so the loop steps by two; each caption goes
  // in row 4 and is merged down over row 5.
  for (size_t i = 0; i < std::size(single); i += 2) {
    book.setText(std::string(single[i]) + "4", single[i + 1]);
    book.merge(std::string(single[i]) + "4:" + single[i] + "5");
  }
  const struct {
    const char* range;
    const char* title;
    std::vector<std::pair<const char*, const char*>> under;
  } groups[] = {
      {"I4:N4", "TANGGAL MEMO",
       {{"I5", "GUDANG"}, {"J5", "DRIVER"}, {"K5", "ADMIN"}, {"L5", "PIUTANG"}, {"M5", "KOLEKTOR"}, {"N5", "PELUNASAN"}}},
      {"S4:U4", "DRIVER", {{"S5", "ARMADA"}, {"T5", "NIK"}, {"U5", "NAMA"}}},
      {"V4:W4", "EXPEDISI", {{"V5", "Nomor"}, {"W5", "NAMA"}}},
  };
  for (const auto& g : groups) {
    // The first two characters of the range are its top-left cell, for example "I4" from "I4:N4".
    // This only works while group columns are single letters.
    book.setText(std::string(g.range).substr(0, 2), g.title);
    book.merge(g.range);
    for (const auto& [cell, text] : g.under) book.setText(cell, text);
  }
  book.setHorizontalAlignment("A4:X5", sheet::kAlignCenter);
  book.setVerticalAlignment("A4:X5", sheet::kAlignCenter);
  book.setBold("A1:X5");
  int row = 5, n = 0;
  double value = 0, boxes = 0;
  for (const auto& r : rows) {
    ++row;
    // Fills columns A to P in heading order: the number and note fields in A–H, the six stage
    // dates in I–N, then value in O and boxes in P.
    book.setRow(row, 1, {double(++n), r.relasi, r.nama, r.kota, r.invoice, r.orderNumber, r.tanggal, r.pesan,
                         r.admin, r.driver, r.back, r.receivables, r.billed, r.paid, r.value, r.boxes});
    // Status goes to column 17 (Q) and an administrative return goes to 18 (R), so each row fills
    // only one of the two.
    if (r.administrativeReturn.empty()) book.setText(row, 17, r.status);
    else book.setText(row, 18, r.administrativeReturn);
    // Columns S–W hold the fleet, driver NIK, driver name, carrier number and carrier name.
    book.setRow(row, 19, {r.armada, r.sopir, r.driverName, r.carrierNumber, r.carrierName});
    // UMUR SJ (column X) is written only for notes that reached a driver memo; the other rows
    // leave it empty instead of 0.
    if (!r.driver.empty()) book.setNumber(row, 24, r.age);
    value += r.value;
    boxes += r.boxes;
  }
  // The totals row comes straight after the last data row; with no rows it is row 6.
  ++row;
  book.setText(row, 14, "JUMLAH");
  book.setNumber(row, 15, value);
  book.setNumber(row, 16, boxes);
  const std::string last = std::to_string(row);
  book.setBold("A" + last + ":X" + last);
  book.setBorderWeight("A4:X" + last, 2);
  book.setNumberFormat("F:N", "dd mmm yyyy");
  // Value and boxes get thousands separators, and negative amounts show in red within parentheses.
  book.setNumberFormat("O:P", "#,##0_);[Red](#,##0)");
  book.autoFit("B:X");
  return book;
}

}  // namespace bjadi::dispatch
