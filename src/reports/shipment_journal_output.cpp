// The shipment journal (JKRCB) and the shipment recap (RKRCB).
#include <map>

#include "reports/branch_shipment_output.h"
#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The received date, or why there is none to be had.
std::string receivedText(const ShipmentLine& l) {
  // An unchecked line shows this text in place of a date, and a line with no received date gets
  // ten blanks so later columns stay aligned.
  if (l.unchecked) return "TDK DICEK ";
  return l.receivedOn.empty() ? std::string(10, ' ') : base::dateText(l.receivedOn);
}

// Builds the centred heading: the branch and period first, then the missing-branches line only
// when there is one, then a "=" rule, the column titles and a "-" rule, both rules at the full
// report width.
std::vector<ReportLine> heading(const ShipmentRequest& r, const std::string& missing, int width,
                                const char* columns) {
  std::vector<ReportLine> h = {{"PENGIRIMAN KE CABANG : " + r.relasi, "C"},
                               {"PERIODE : " + base::dateText(r.from) + " s/d " + base::dateText(r.to), "C"}};
  if (!missing.empty()) h.push_back({missing, "C"});
  h.push_back({std::string(width, '='), "C"});
  h.push_back({columns, "C"});
  h.push_back({std::string(width, '-'), "C"});
  return h;
}

// Only the first two heading lines go to the sheet, in A1 and A2, and the column names fill row 4
// from column A. Callers place the missing-branches text below the total instead.
void sheetHeading(sheet::Workbook& book, const std::vector<ReportLine>& h, const std::vector<const char*>& columns) {
  book.setText("A1", h[0].lap);
  book.setText("A2", h[1].lap);
  for (size_t c = 0; c < columns.size(); ++c) book.setText(4, static_cast<int>(c) + 1, columns[c]);
}

const char* kJournalColumns =
    "Nomor           Tanggal    Relasi    Kode       Nama                   Kirim    Real     Var Tg Real       "
    "Nilai Kirim     Nilai Real       Variance Memo ADM   TANGGAL   ";
const char* kRecapColumns =
    "No. Kode       Nama                     Kirim      Real       Var    Crt Kr    Crt Re   Crt Var    Nilai Kirim "
    "    Nilai Real       Variance";

}  // namespace

// Writes one line per shipment line, then a subtotal and a blank line per document, then a grand
// total. Quantities are in cartons, while values stay as stored.
void shipmentJournalReport(const ShipmentRequest& request, const ShipmentResult& result, PageSink& sink) {
  PagedReport rp(sink, heading(request, result.missingBranches, kShipmentJournalWidth, kJournalColumns),
                 request.perPage);
  rp.start();
  double totalSent = 0, totalReceived = 0;
  for (const ShipmentDocument& d : result.docs) {
    double sent = 0, received = 0;
    for (const ShipmentLine& l : d.lines) {
      // Sent and received pieces become cartons by division by the line's dos.
      const double s = base::DIV(l.sent, l.dos), r = base::DIV(l.received, l.dos);
      rp.line(fit(d.number, 15) + " " + base::dateText(d.tanggal) + " " + fit(d.relasi, 9) + " " + fit(l.kode, 10) +
              " " + fit(l.nama, 20) + masked(s, "9999999") + masked(r, "9999999") + masked(s - r, "9999999") + " " +
              receivedText(l) + masked(l.sentValue, "99,999,999,999") + masked(l.receivedValue, "99,999,999,999") +
              masked(l.sentValue - l.receivedValue, "99,999,999,999") + " " + fit(d.memoGudang, 10) + " " +
              (d.memoGudangOn.empty() ? "" : base::dateText(d.memoGudangOn)));
      // The page check follows detail lines only, so subtotal and blank lines are never followed
      // by a break check of their own.
      rp.breakIfFull();
      sent += l.sentValue;
      received += l.receivedValue;
    }
    // The label is padded toward the value columns, and the subtotals are of values only.
    rp.line(std::string(91, ' ') + "** Jumlah **" + masked(sent, "99,999,999,999") +
            masked(received, "99,999,999,999") + masked(sent - received, "99,999,999,999"));
    rp.line("");
    totalSent += sent;
    totalReceived += received;
  }
  rp.line(std::string(kShipmentJournalWidth, '='));
  // The grand total uses its own padding and a wider mask for the received value.
  rp.line(std::string(87, ' ') + "** T O T A L **" + masked(totalSent, "99,999,999,999") +
          masked(totalReceived, "999,999,999,999") + masked(totalSent - totalReceived, "99,999,999,999"));
  rp.finish();
}

// Builds the same journal as a sheet, one row per line from row 5. Each document ends with a
// "Jumlah" row and an empty row, and a TOTAL row closes the sheet.
sheet::Workbook shipmentJournalWorkbook(const ShipmentRequest& request, const ShipmentResult& result) {
  sheet::Workbook book;
  sheetHeading(book, heading(request, result.missingBranches, kShipmentJournalWidth, kJournalColumns),
               {"Nomor", "Tanggal", "Relasi", "Kode", "Nama", "Kirim", "Real", "Var", "Tg Real", "Nilai Kirim",
                "Nilai Real", "Variance", "MEMODRV", "TANGGAL", "GUDANG"});
  book.setHorizontalAlignment("A1:N3", sheet::kAlignCenter);
  int r = 5;
  double totalSent = 0, totalReceived = 0;
  for (const ShipmentDocument& d : result.docs) {
    double sent = 0, received = 0;
    for (const ShipmentLine& l : d.lines) {
      const double s = base::DIV(l.sent, l.dos), rc = base::DIV(l.received, l.dos);
      book.setText(r, 1, base::rtrim(d.number));
      book.setDate(r, 2, d.tanggal);
      book.setText(r, 3, base::rtrim(d.relasi));
      book.setText(r, 4, base::rtrim(l.kode));
      book.setText(r, 5, base::rtrim(l.nama));
      book.setNumber(r, 6, s);
      book.setNumber(r, 7, rc);
      book.setNumber(r, 8, s - rc);
      // Column 9 holds either the unchecked text or the received date.
      if (l.unchecked) book.setText(r, 9, "TDK DICEK");
      else book.setDate(r, 9, l.receivedOn);
      book.setNumber(r, 10, l.sentValue);
      book.setNumber(r, 11, l.receivedValue);
      book.setNumber(r, 12, l.sentValue - l.receivedValue);
      // Unlike the text journal, which prints the warehouse memo, the sheet carries the driver
      // memo and its date.
      book.setText(r, 13, base::rtrim(d.memoDriver));
      book.setDate(r, 14, d.memoDriverOn);
      book.setText(r, 15, base::rtrim(l.gudang));
      sent += l.sentValue;
      received += l.receivedValue;
      ++r;
    }
    book.setText(r, 9, "Jumlah");
    book.setNumber(r, 10, sent);
    book.setNumber(r, 11, received);
    book.setNumber(r, 12, sent - received);
    // Skipping two rows leaves one empty row between documents.
    r += 2;
    totalSent += sent;
    totalReceived += received;
  }
  book.setText(r, 9, "TOTAL");
  book.setNumber(r, 10, totalSent);
  book.setNumber(r, 11, totalReceived);
  book.setNumber(r, 12, totalSent - totalReceived);
  // The total row across A to O is filled with colour index 46 and set bold.
  book.setFillColorIndex("A" + std::to_string(r) + ":O" + std::to_string(r), 46);
  book.setBold("A" + std::to_string(r) + ":O" + std::to_string(r));
  book.setNumberFormat("F:H", sheet::kFormatAmount);
  book.setNumberFormat("J:L", sheet::kFormatAmount);
  book.setColumnWidth("A:A", 15);
  book.autoFit("B:O");
  // Thin borders run from the column-name row 4 down to the total row.
  book.setBorderWeight("A4:O" + std::to_string(r), sheet::kBorderThin);
  if (!result.missingBranches.empty()) book.setText(r + 2, 1, result.missingBranches);
  return book;
}

// Merges the lines of all documents by item code, so items come out in code order with pieces
// summed. The name, dos and price come from the last line seen for each code.
std::vector<ShippedItem> shipmentItems(const ShipmentResult& result) {
  std::map<std::string, ShippedItem> byCode;
  for (const ShipmentDocument& d : result.docs)
    for (const ShipmentLine& l : d.lines) {
      ShippedItem& i = byCode[l.kode];
      i.kode = l.kode;
      i.nama = l.nama;
      i.dos = l.dos;
      i.harga4 = l.harga4;
      i.sent += l.sent;
      i.received += l.received;
    }
  std::vector<ShippedItem> items;
  for (auto& [k, i] : byCode) items.push_back(std::move(i));
  return items;
}

namespace {

// Sent, received and their difference in pieces, cartons and value.
std::array<double, 9> recapFigures(const ShippedItem& i) {
  // For example, sent 120, received 100, dos 12 and harga4 500 give 120, 100, 20 pieces; 10, 8.33,
  // 1.67 cartons; and 60000, 50000, 10000 in value.
  const double cs = base::DIV(i.sent, i.dos), cr = base::DIV(i.received, i.dos);
  const double vs = i.sent * i.harga4, vr = i.received * i.harga4;
  return {i.sent, i.received, i.sent - i.received, cs, cr, cs - cr, vs, vr, vs - vr};
}

std::string recapNumbers(const std::array<double, 9>& f) {
  std::string s;
  // The six piece and carton figures use the narrow mask, and the three values use the wide one.
  for (int c = 0; c < 6; ++c) s += masked(f[c], "9,999,999");
  for (int c = 6; c < 9; ++c) s += masked(f[c], "99,999,999,999");
  return s;
}

}  // namespace

void shipmentRecapReport(const ShipmentRequest& request, const ShipmentResult& result, PageSink& sink) {
  const auto h = heading(request, result.missingBranches, kShipmentRecapWidth, kRecapColumns);
  // The page holds one line more than perPage, and the counter test below uses the same capacity.
  PagedReport rp(sink, h, request.perPage + 1);
  rp.start();
  std::array<double, 9> total{};
  int n = 0;
  // Rows are numbered across pages, and the totals sum the same figures that each row prints.
  for (const ShippedItem& i : shipmentItems(result)) {
    const auto f = recapFigures(i);
    for (int c = 0; c < 9; ++c) total[c] += f[c];
    rp.line(base::TRANSFORM(double(++n), "999") + " " + fit(i.kode, 10) + " " + fit(i.nama, 20) + recapNumbers(f));
    // A full page is closed with a rule before breaking, so the next page starts with the heading
    // again.
    if (rp.counter() > request.perPage + 1) {
      rp.line(std::string(kShipmentRecapWidth, '='), "C", false);
      rp.pageBreak();
    }
  }
  rp.line(std::string(kShipmentRecapWidth, '='));
  // The label stands where code and name stand, so each total is under its column.
  rp.line(std::string(25, ' ') + " **TOTAL**" + recapNumbers(total));
  rp.finish();
}

sheet::Workbook shipmentRecapWorkbook(const ShipmentRequest& request, const ShipmentResult& result) {
  sheet::Workbook book;
  sheetHeading(book, heading(request, result.missingBranches, kShipmentRecapWidth, kRecapColumns),
               {"No.", "Kode", "Nama", "Kirim", "Real", "Var", "Crt Kr", "Crt Re", "Crt Var", "Nilai Kirim",
                "Nilai Real", "Variance"});
  book.setHorizontalAlignment("A1:L4", sheet::kAlignCenter);
  int r = 5;
  std::array<double, 9> total{};
  for (const ShippedItem& i : shipmentItems(result)) {
    const auto f = recapFigures(i);
    // Data starts on row 5, so r - 4 numbers the items from 1.
    book.setNumber(r, 1, r - 4);
    book.setText(r, 2, base::rtrim(i.kode));
    book.setText(r, 3, base::rtrim(i.nama));
    for (int c = 0; c < 9; ++c) {
      book.setNumber(r, 4 + c, f[c]);
      total[c] += f[c];
    }
    ++r;
  }
  // The total label sits in the name column so the nine sums line up under their headings.
  book.setText(r, 3, " **TOTAL**");
  for (int c = 0; c < 9; ++c) book.setNumber(r, 4 + c, total[c]);
  book.setFillColorIndex("A" + std::to_string(r) + ":L" + std::to_string(r), 46);
  book.setBold("A" + std::to_string(r) + ":L" + std::to_string(r));
  book.setNumberFormat("C:L", sheet::kFormatAmount);
  book.autoFit("B:L");
  // Borders run from the column-name row 4 to the total row.
  book.setBorderWeight("A4:L" + std::to_string(r), sheet::kBorderThin);
  if (!result.missingBranches.empty()) book.setText(r + 2, 1, result.missingBranches);
  return book;
}

}  // namespace bjadi::reports
