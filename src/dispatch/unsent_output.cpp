// The lists of what has not left the warehouse, laid out.
#include "base/dates.h"
#include "base/value.h"
#include "dispatch/closed_pages.h"
#include "dispatch/tracking_output.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::TRANSFORM;
using reports::fit;
using reports::ReportLine;

namespace {

// Used both as the printed page heading and as cell A1 of the workbook.
const char* const kPendingTitle = "DAFTAR SURAT JALAN BELUM KEMBALI/DIKIRIM";

// Both unsent reports use this heading. The relasi is trimmed first, so a blank or all-space
// relasi gives the all-destinations heading, and any other value is named after "Tujuan :".
std::string unsentTitle(const UnsentRequest& r) {
  const std::string relasi = base::trim(r.relasi);
  return std::string("DAFTAR BARANG BELUM diKIRIM, ") + (relasi.empty() ? " Semua Tujuan" : " Tujuan : " + relasi);
}

// Gives three columns with the same picture, in the order boxes, packs, pieces. Item lines, note
// subtotals and totals therefore line up under the CARTON, PAK and PCS headings.
std::string counts(double boxes, double packs, double pieces) {
  return TRANSFORM(boxes, " 9,999,999") + TRANSFORM(packs, " 9,999,999") + TRANSFORM(pieces, " 9,999,999");
}

// Running sums of goods lines. value is summed along with the quantities, but text() holds only
// the three counts, so callers print the value themselves.
struct UnsentSums {
  double boxes = 0, packs = 0, pieces = 0, value = 0;
  void add(const GoodsLine& g) {
    boxes += g.boxes;
    packs += g.packs;
    pieces += g.pieces;
    value += g.value;
  }
  std::string text() const { return counts(boxes, packs, pieces); }
};

}  // namespace

// An empty list prints nothing. The closing lambda reads boxes by reference, so the JUMLAH it
// prints is whatever the loop has summed by the time it runs.
void pendingReport(const std::vector<PendingNote>& notes, int perPage, reports::PageSink& sink) {
  if (notes.empty()) return;
  const std::string rule(kPendingWidth, '=');
  double boxes = 0;
  ClosedPages pages(sink,
                    {{kPendingTitle, "N"},
                     {rule, "N"},
                     {"NO.  SJ/INVOICE           TG. SJ     TUJUAN/RELASI                                 COLLY "
                      "KETERANGAN           ",
                      "N"},
                     {rule, "N"}},
                    perPage, [&](reports::PagedReport& p) {
                      p.line(rule, "N", false);
                      p.line(std::string(67, ' ') + "JUMLAH :  " + TRANSFORM(boxes, "999,999,999"), "N", false);
                    });
  int n = 0;
  for (const auto& note : notes) {
    // The sum is raised before the line goes out, so it already includes this note.
    boxes += note.boxes;
    // Lines are numbered from 1 across all pages, not per page.
    pages.line(TRANSFORM(double(++n), "9999") + " " + fit(note.number, 20) + " " + DTOC(note.date) + " " +
                   fit(note.relation, 40) + TRANSFORM(note.boxes, " 99,999,999 ") + note.status,
               "N");
  }
  pages.finish();
}

// Builds the same list as a sheet. The title goes in A1, the period in A2 and the headings in row
// 4, with one note per row from row 5 and a JUMLAH row right after the last. With three notes, the
// total lands in row 8 and the borders cover A5:F8.
sheet::Workbook pendingWorkbook(const PendingRequest& request, const std::vector<PendingNote>& notes) {
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  book.setText("A1", kPendingTitle);
  book.setText("A2", "TANGGAL " + DTOC(request.from) + " s/d " + DTOC(request.to));
  const char* headings[] = {"NO.", "SJ/INVOICE", "TG. SJ", "TUJUAN/RELASI", "COLLY", " KETERANGAN"};
  for (int c = 0; c < 6; ++c) book.setText(4, c + 1, headings[c]);
  book.setHorizontalAlignment("A4:F4", sheet::kAlignCenter);
  book.setVerticalAlignment("A4:F4", sheet::kAlignCenter);
  book.setBold("A1:F4");
  book.setBorderWeight("A4:F4", 2);
  int row = 4, n = 0;
  double boxes = 0;
  for (const auto& note : notes) {
    ++row;
    // Six values from column 1, in the order of the headings set above.
    book.setRow(row, 1, {double(++n), note.number, note.date, note.relation, note.boxes, note.status});
    boxes += note.boxes;
  }
  ++row;
  book.setText(row, 4, "JUMLAH");
  book.setNumber(row, 5, boxes);
  const std::string last = std::to_string(row);
  book.setBold("A" + last + ":F" + last);
  book.autoFit("B:F");
  book.setBorderWeight("A5:F" + last, 2);
  return book;
}

// Prints the goods rows as given, keeping a running total of quantities and value for the footer.
// An empty list prints nothing.
void unsentGoodsReport(const UnsentRequest& request, const std::vector<GoodsLine>& goods, reports::PageSink& sink) {
  if (goods.empty()) return;
  const std::string rule(kUnsentGoodsWidth, '=');
  UnsentSums total;
  ClosedPages pages(sink,
                    {{unsentTitle(request), "C"},
                     {"", "C"},
                     {rule, "C"},
                     {"NO. KODE       NAMA BARANG          GDGD    CARTON       PAK       PCS              NILAI", "C"},
                     {rule, "C"}},
                    request.perPage, [&](reports::PagedReport& p) {
                      p.line(rule, "C", false);
                      p.line(std::string(31, ' ') + "JUMLAH : " + total.text() +
                                 TRANSFORM(total.value, " 999,999,999,999.99"),
                             "C", false);
                    });
  int n = 0;
  for (const auto& g : goods) {
    total.add(g);
    pages.line(TRANSFORM(double(++n), "999") + " " + fit(g.kode, 10) + " " + fit(g.name, 20) + " " + fit(g.gudang, 4) +
               counts(g.boxes, g.packs, g.pieces) + TRANSFORM(g.value, " 999,999,999,999.99"));
  }
  pages.finish();
}

// Prints each note as a heading line, its goods and a Jumlah subtotal, then a grand TOTAL. Nothing
// checks for an empty list, so with no notes the header and a zero TOTAL still come out.
void unsentNotesReport(const UnsentRequest& request, const std::vector<UnsentNote>& notes, reports::PageSink& sink) {
  const std::string rule(66, '=');
  reports::PagedReport pages(sink,
                             {{unsentTitle(request), "C"},
                              {"", "C"},
                              {rule, "C"},
                              {"KODE       NAMA BARANG          GDGD    CARTON       PAK       PCS", "C"},
                              {rule, "C"}},
                             request.perPage);
  pages.start();
  // Every line except the blank separator first lets the page break when it is full. The separator
  // at the end of a note goes straight to the page.
  auto line = [&](const std::string& text, const char* detek = "C") {
    pages.breakIfFull();
    pages.line(text, detek);
  };
  UnsentSums total;
  for (const auto& note : notes) {
    line("Nomor " + note.number + " Relasi : " + note.relasi);
    // Per-note sums restart for each note, while total keeps running over all of them.
    UnsentSums sums;
    for (const auto& g : note.goods) {
      line(fit(g.kode, 10) + " " + fit(g.name, 20) + " " + fit(g.gudang, 4) + counts(g.boxes, g.packs, g.pieces));
      sums.add(g);
      total.add(g);
    }
    line(std::string(29, ' ') + "Jumlah " + sums.text(), "Nb");
    pages.line("");
  }
  line(std::string(30, ' ') + "TOTAL " + total.text(), "Ny");
  pages.finish();
}

}  // namespace bjadi::dispatch
