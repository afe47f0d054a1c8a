/*
 * Produces the branch journal, as a movement journal or a sales journal chosen by
 * request.kind.sales, both as paged text and as a workbook. JournalPages does its own paging: it
 * writes the heading on each new page and counts lines, starting a page once the count passes
 * perPage. Each document gets a running number; its first line carries the number, date and
 * invoice, and its later lines have blanks in their place. The movement output adds per-document
 * and overall sums, while the sales output adds a per-document sum line and a grand total of
 * salesNet.
 */
#include "reports/journal_output.h"

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

const char* kMovementColumns =
    "NO. TANGGAL    NOMOR           KODE       NAMA BARANG                 P/L   Hrg Nett     MASUK    KELUAR     "
    "   BOX           NILAI GDNG KETERANGAN          ";
const char* kSalesColumns =
    "NO.  TANGGAL    INVOICE         TP SL   RELASI    KODE       NAMA BARANG             JUAL   RETUR        HARGA"
    "   DISCOUNT            JUMLAH    CD1    CD2             TOTAL";

struct MovementSums {
  double masuk = 0, keluar = 0, cartons = 0, value = 0;
};

std::string movementSums(const MovementSums& s) {
  return base::TRANSFORM(s.masuk, "9,999,999") + masked(s.keluar, "9,999,999") + masked(s.cartons, "999,999.99") +
         masked(s.value, "999,999,999,999");
}

// Lines counted against the page length; a new page as soon as it is passed.
class JournalPages {
 public:
  // The first page, with its heading, is opened at once, so a journal with no documents still has
  // one headed page.
  JournalPages(const JournalRequest& request, PageSink& sink)
      : sink_(sink), heading_(journalHeading(request)), perPage_(request.perPage) {
    newPage();
  }
  // count lets a caller charge lines written straight to the sink. The sub-total line is paid for
  // by the following blank line counted as 2.
  void line(const std::string& text, int count = 1) {
    sink_.write({text, "C"});
    counter_ += count;
    // The new page begins after the line that passed the limit, so that line stays on the old
    // page.
    if (counter_ > perPage_) newPage();
  }
  // Used for the closing rule and total, so they never start a page, even past the limit.
  void uncounted(const std::string& text) { sink_.write({text, "C"}); }
  void finish() { sink_.endPage(); }
  const std::vector<ReportLine>& heading() const { return heading_; }

 private:
  void newPage() {
    // Only a page that was actually begun is ended, which is why the constructor's first call ends
    // nothing.
    if (page_ > 0) sink_.endPage();
    sink_.beginPage(++page_);
    for (const auto& h : heading_) sink_.write(h);
    // The heading lines are not counted; each page's count starts again at 1.
    counter_ = 1;
  }
  PageSink& sink_;
  std::vector<ReportLine> heading_;
  int perPage_, page_ = 0, counter_ = 1;
};

void movementReport(const JournalRequest& request, const std::vector<JournalDocument>& docs, PageSink& sink) {
  JournalPages pages(request, sink);
  MovementSums total;
  int number = 0;
  for (const auto& d : docs) {
    ++number;
    MovementSums sums;
    bool first = true;
    for (const auto& l : d.lines) {
      // The net price, the value and the cartons come from card_rules and use the document as well
      // as the line.
      const double n = netPrice(d, l), v = lineValue(d, l), b = lineCartons(l);
      std::string s = first ? base::TRANSFORM(static_cast<double>(number), "999") + " " + base::dateText(d.tanggal) + " " +
                                  fit(d.invoice, 15) + " "
                            : std::string(31, ' ');
      first = false;
      s += fit(l.kode, 10) + " " + fit(l.nama, 20) + masked(l.priceList, "999,999.99") + masked(n, "999,999.99") +
           masked(l.masuk, "9,999,999") + masked(l.keluar, "9,999,999") + masked(b, "999,999.99") +
           masked(v, "999,999,999,999") + " " + fit(l.gudang, 4) + " " + l.ktr;
      pages.line(s);
      // Each line is added to both the document's sums and the journal total.
      for (MovementSums* t : {&sums, &total}) {
        t->masuk += l.masuk;
        t->keluar += l.keluar;
        t->cartons += b;
        t->value += v;
      }
    }
    // Written straight to the sink; the pages.line("", 2) below counts it together with the blank
    // line.
    sink.write({std::string(72, ' ') + "Sub JUMLAH : " + movementSums(sums), "C"});
    pages.line("", 2);
  }
  pages.uncounted(std::string(157, '='));
  pages.uncounted(std::string(76, ' ') + "JUMLAH : " + movementSums(total));
  pages.finish();
}

void salesReport(const JournalRequest& request, const std::vector<JournalDocument>& docs, PageSink& sink) {
  JournalPages pages(request, sink);
  double grand = 0;
  int number = 0;
  for (const auto& d : docs) {
    ++number;
    bool first = true;
    for (const auto& l : d.lines) {
      std::string s = first ? base::TRANSFORM(static_cast<double>(number), "9999") + " " + base::dateText(d.tanggal) +
                                  " " + fit(d.invoice, 15) + " " + fit(l.tipe, 2) + " " + fit(l.sales, 4) + " " +
                                  fit(l.relasi, 9) + " "
                            : std::string(50, ' ');
      first = false;
      s += fit(l.kode, 10) + " " + fit(l.nama, 20) + masked(l.keluar, "9999999") + masked(l.masuk, "9999999") +
           masked(l.harga, "9,999,999.99") + masked(l.discount, "999.99") + masked(l.discount2, "999.99") +
           masked(salesAmount(l), "999,999,999.99");
      pages.line(s);
    }
    // The grand total adds each document's net after its discounts, not the sum of its line
    // amounts.
    grand += salesNet(d);
    // The document line shows the gross, the document's two discounts and the net.
    sink.write({std::string(115, ' ') + "Jumlah" + masked(salesGross(d), "99,999,999,999.99") +
                    masked(d.discount, "999.99") + masked(d.discount2, "999.99") +
                    masked(salesNet(d), "99,999,999,999.99"),
                "C"});
    pages.line("", 2);
  }
  pages.uncounted(std::string(171, '='));
  pages.uncounted(std::string(134, ' ') + "** GRAND TOTAL **  " + base::TRANSFORM(grand, "99,999,999,999.99"));
  pages.finish();
}

// Puts the titles in rows 1 and 2 and the headings in row 4 from column A; the range of centring
// and bold ends at the column of the last heading.
void commonSheetHeading(sheet::Workbook& book, const JournalRequest& request, const std::vector<const char*>& heads) {
  book.setText("A1", "JOURNAL " + std::string(request.kind.title) + " Cabang : " + base::trim(request.branchName));
  book.setText("A2", "PERIODE : " + base::dateText(request.from) + " s/d " + base::dateText(request.to));
  for (size_t c = 0; c < heads.size(); ++c) book.setText(4, static_cast<int>(c) + 1, heads[c]);
  const std::string last = columnLetter(static_cast<int>(heads.size()));
  book.setHorizontalAlignment("A4:" + last + "4", sheet::kAlignCenter);
  book.setVerticalAlignment("A4:" + last + "4", sheet::kAlignCenter);
  book.setBold("A1:" + last + "4");
}

void movementSheet(sheet::Workbook& book, const JournalRequest& request, const std::vector<JournalDocument>& docs) {
  commonSheetHeading(book, request, {"NO.", "TANGGAL", "NOMOR", "KODE", "NAMA BARANG", "P/L", "HRG NETT", "MASUK",
                                     "KELUAR", "BOX", "NILAI", "GDNG", "KETERANGAN", "USER"});
  // row is pre-incremented before each write, so the first document line lands in row 5, under the
  // headings.
  int row = 4, number = 0;
  MovementSums total;
  auto sumRow = [&](const char* label, const MovementSums& s) {
    // Starting at column 7 (G) puts the label under "HRG NETT" and the sums in H to K under MASUK,
    // KELUAR, BOX and NILAI.
    book.setRow(row, 7, {label, s.masuk, s.keluar, s.cartons, s.value});
  };
  for (const auto& d : docs) {
    ++number;
    MovementSums sums;
    bool first = true;
    for (const auto& l : d.lines) {
      ++row;
      if (first) book.setNumber(row, 1, number);
      first = false;
      const double b = lineCartons(l), v = lineValue(d, l);
      // The 13 values fill B to N in heading order, ending with the operator under "USER".
      book.setRow(row, 2, {d.tanggal, d.invoice, base::rtrim(l.kode), base::rtrim(l.nama), l.priceList, netPrice(d, l),
                           l.masuk, l.keluar, b, v, base::rtrim(l.gudang), l.ktr, d.operatorNik});
      for (MovementSums* t : {&sums, &total}) {
        t->masuk += l.masuk;
        t->keluar += l.keluar;
        t->cartons += b;
        t->value += v;
      }
    }
    ++row;
    sumRow("Sub Jumlah", sums);
    book.setFillColorIndex("A" + std::to_string(row) + ":N" + std::to_string(row), 36);
  }
  // The total row comes right after the last sub-total row; with no documents it is row 5.
  ++row;
  sumRow("JUMLAH", total);
  book.setFillColorIndex("A" + std::to_string(row) + ":N" + std::to_string(row), 42);
  book.setBold("A" + std::to_string(row) + ":N" + std::to_string(row));
  book.setBorderWeight("A4:N" + std::to_string(row), sheet::kBorderThin);
  book.setNumberFormat("B:B", sheet::kFormatDate);
  book.setNumberFormat("F:G", sheet::kFormatAmount);
  book.setNumberFormat("J:K", sheet::kFormatAmount);
  book.setNumberFormat("H:I", sheet::kFormatQuantity);
  book.autoFit("B:T");
}

void salesSheet(sheet::Workbook& book, const JournalRequest& request, const std::vector<JournalDocument>& docs) {
  commonSheetHeading(book, request, {"NO.", "TANGGAL", "INVOICE", "TIPE", "SALES", "RELASI", "KODE", "NAMA BARANG",
                                     "JUAL", "RETUR", "HARGA", "DISC1", "DISc2", "JUMLAH", "CD1", "CD2", "TOTAL",
                                     "USER"});
  int row = 4, number = 0;
  double grand = 0;
  for (const auto& d : docs) {
    ++number;
    bool first = true;
    for (const auto& l : d.lines) {
      ++row;
      if (first) {
        // Only a document's first line gets A to F (number, date, invoice, type, salesperson,
        // relation).
        book.setRow(row, 1, {double(number), d.tanggal, d.invoice, base::rtrim(l.tipe), base::rtrim(l.sales),
                             base::rtrim(l.relasi)});
      }
      first = false;
      // G to N hold the code, name, sales under "JUAL", returns under "RETUR", the price, both
      // discounts and the line amount.
      book.setRow(row, 7, {base::rtrim(l.kode), base::rtrim(l.nama), l.keluar, l.masuk, l.harga, l.discount,
                           l.discount2, salesAmount(l)});
      book.setText(row, 18, d.operatorNik);
    }
    ++row;
    // Label in M, then the gross, discount 1, discount 2 and net in N to Q, under JUMLAH, CD1, CD2
    // and TOTAL.
    book.setRow(row, 13, {"Jumlah", salesGross(d), d.discount, d.discount2, salesNet(d)});
    grand += salesNet(d);
    book.setFillColorIndex("A" + std::to_string(row) + ":R" + std::to_string(row), 36);
    book.setBold("A" + std::to_string(row) + ":M" + std::to_string(row));
  }
  ++row;
  // The grand total sits in Q under "TOTAL", with its label in P.
  book.setText(row, 16, "GRAND TOTAL");
  book.setNumber(row, 17, grand);
  book.setFillColorIndex("A" + std::to_string(row) + ":R" + std::to_string(row), 42);
  book.setBold("A" + std::to_string(row) + ":R" + std::to_string(row));
  book.setBorderWeight("A4:Q" + std::to_string(row), sheet::kBorderThin);
  book.setNumberFormat("B:B", sheet::kFormatDate);
  book.setNumberFormat("K:Q", sheet::kFormatAmount);
  book.setNumberFormat("I:J", sheet::kFormatQuantity);
  book.autoFit("B:R");
}

}  // namespace

// The widths match the rule lengths that the sales and movement reports print under their totals.
int journalWidth(const JournalRequest& request) { return request.kind.sales ? 171 : 157; }

std::vector<ReportLine> journalHeading(const JournalRequest& request) {
  const std::string rule(static_cast<size_t>(journalWidth(request)), '=');
  return {{"JOURNAL " + std::string(request.kind.title) + " Cabang : " + base::trim(request.branchName), "C"},
          {"Periode : " + base::dateText(request.from) + " s/d " + base::dateText(request.to), "C"},
          {rule, "C"},
          {request.kind.sales ? kSalesColumns : kMovementColumns, "C"},
          {rule, "C"}};
}

// request.kind.sales alone selects the sales or the movement layout, and journalHeading uses the
// same flag.
void journalReport(const JournalRequest& request, const std::vector<JournalDocument>& docs, PageSink& sink) {
  if (request.kind.sales) salesReport(request, docs, sink);
  else movementReport(request, docs, sink);
}

sheet::Workbook journalWorkbook(const JournalRequest& request, const std::vector<JournalDocument>& docs) {
  sheet::Workbook book;
  if (request.kind.sales) salesSheet(book, request, docs);
  else movementSheet(book, request, docs);
  return book;
}

}  // namespace bjadi::reports
