/*
 * Formats the three warehouse-floor reports as paged text and as workbooks: the turnover recap,
 * the physical stock and the physical stock card. TurnoverSums and PhysicalSums add up a record's
 * numeric columns and print them as masked text. Each is used three ways: as a fresh instance with
 * one record for a row, per group, and as a grand total. groupedBody drives both text reports
 * through the given groups in order, skipping groups without members. The workbook functions walk
 * the groups the same way but write cells instead of text. runningBalances supplies the cumulative
 * piece and carton balances to the card report and to its workbook.
 */
#include "reports/floor_stock_output.h"

#include <algorithm>

#include "reports/card_rules.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Opening through closing, and the value.
struct TurnoverSums {
  // Indexed by TurnoverColumn, so q[kTurnClosing] is the closing quantity; the value is kept apart
  // because it gets a wider mask.
  std::array<double, kTurnColumns> q{};
  double value = 0;
  // Adds column by column, so a group's sums are the plain totals of its records' columns.
  void add(const TurnoverRecord& r) {
    for (size_t c = 0; c < kTurnColumns; ++c) q[c] += r.q[c];
    value += r.value;
  }
  // The quantities come first in column order, then the value, which matches the column order of
  // the heading.
  std::string text() const {
    std::string s;
    for (double v : q) s += masked(v, "9,999,999");
    return s + masked(value, "999,999,999,999");
  }
};

// number is the running number within the current group, restarting at 1 for each group. A
// one-record TurnoverSums is built so the row's quantity columns use the same masks as the group
// and total lines, and stay aligned with them.
std::string turnoverLine(const TurnoverRecord& r, int number) {
  TurnoverSums own;
  own.add(r);
  return base::TRANSFORM(double(number), "999") + " " + fit(r.item.kode, 10) + " " + fit(r.item.nama, 20) +
         masked(r.harga, "9,999,999.99") + own.text() + masked(r.average, "9,999,999") + masked(r.age, "99,999.99") +
         masked(r.turnover, "999,999.99");
}

// The six piece values and the same in cartons.
struct PhysicalSums {
  // Both arrays are indexed by PhysicalColumn; pieces keeps the raw quantities and cartons keeps
  // each quantity divided by the item's dos.
  std::array<double, kPhysColumns> pieces{}, cartons{};
  void add(const PhysicalRecord& r) {
    for (size_t c = 0; c < kPhysColumns; ++c) {
      pieces[c] += r.q[c];
      // The division is done per record, before adding, so each item uses its own dos. For
      // example, 240 pieces at dos 24 and 100 pieces at dos 10 give 10 + 10 = 20 cartons, where
      // dividing the summed pieces by one dos could not.
      cartons[c] += base::DIV(r.q[c], r.item.dos);
    }
  }
  // All six piece columns come first, then all six carton columns, as in the SFSK heading.
  std::string text() const {
    std::string s;
    for (double v : pieces) s += masked(v, "999999999");
    for (double v : cartons) s += masked(v, "9999999");
    return s;
  }
};

// The report body shared by RMS and SFSK: per group a group line, its
// records, a rule and the group's sum line; the page is full when the
// counter has passed the lines per page.
template <class Row, class Sums>
void groupedBody(PagedReport& report, int perPage, int width, const std::vector<Row>& rows,
                 const std::vector<ProductGroup>& groups, const std::string& groupLead,
                 const std::function<std::string(const Row&, int)>& rowLine,
                 const std::function<std::string(const std::string&)>& sumLead, Sums& total) {
  // A page break is tested only after a record line and after a group's sum line. The group line
  // and the rule cannot start a page themselves.
  auto breakIfFull = [&] {
    if (report.counter() > perPage) report.pageBreak();
  };
  for (const auto& g : groups) {
    // Groups with no records are skipped entirely, so they print no group line, rule or sum line.
    const auto members = membersOf(rows, g);
    if (members.empty()) continue;
    report.line(groupLead + g.kode);
    // group is fresh for each group, while total is the caller's object and keeps adding across
    // all groups, so the caller can print the grand total after this returns.
    Sums group;
    int number = 0;
    for (const Row* r : members) {
      group.add(*r);
      total.add(*r);
      // The pre-increment makes the first record of each group number 1.
      report.line(rowLine(*r, ++number));
      breakIfFull();
    }
    // The rule under each group has the full report width that the caller passes.
    report.line(std::string(static_cast<size_t>(width), '-'));
    // sumLead takes the group's name and supplies the padding, so the group's sums start under the
    // records' quantity columns.
    report.line(sumLead(g.nama) + group.text());
    breakIfFull();
  }
}

}  // namespace

// Dereferences the "GOLONG" area without a check, so that table must already be open.
// groupsWithRest receives both the padded and unpadded "LAIN-LAIN" spellings.
std::vector<ProductGroup> turnoverGroups(std::vector<TurnoverRecord>& records) {
  return groupsWithRest(*store::db().find("GOLONG"), records, {"LAIN-LAIN ", "LAIN-LAIN"});
}

void turnoverReport(const TurnoverRequest& request, const std::vector<TurnoverRecord>& records,
                    const std::vector<ProductGroup>& groups, PageSink& sink) {
  const std::string rule(kTurnoverWidth, '=');
  // request.branch is a single char, so it is turned into a one-character string for
  // concatenation.
  const std::string branch(1, request.branch);
  // The unit words in the second heading line follow request.pieces: PCS with days of storage, or
  // CARTON with months. perPage is clamped to at least 1, here and for groupedBody, so a zero or
  // negative request still pages.
  PagedReport report(
      sink,
      {{"REKAPITULASI MUTASI STOCK, GUDANG : " + request.gudang + ". (" + branch + ") " + request.branchCode, "C"},
       {"Periode : " + periodText(request.from, request.to) + ", SATUAN (" + (request.pieces ? "PCS" : "CARTON") +
            "), LAMA SIMPAN : (" + (request.pieces ? "HARI" : "BULAN") + ")",
        "C"},
       {rule, "C"},
       {"NO  KODE      |NAMA BARANG         |      HARGA |    STOCK|       PRODUKSI    |   MUTASI CABANG   |      "
        "PENJUALAN    |   MUTASI  AJUSTMEN|        STOCK AKHIR      |    RATA2 LAMA SMPN       TURN",
        "C"},
       {"              |                    |      SATUAN|     AWAL|    MASUK    KELUAR|    MASUK    KELUAR|     "
        "KUMM    BL INI|     KODE          |   JUMLAH           NILAI| JUAl/BLN     Bulan       OVER",
        "C"},
       {rule, "C"}},
      std::max(1, request.perPage));
  report.start();
  TurnoverSums total;
  // The blank run in the group's sum lead stands in for the number, code and price columns of a
  // record line, so the sums line up under the quantities.
  groupedBody<TurnoverRecord, TurnoverSums>(
      report, std::max(1, request.perPage), kTurnoverWidth, records, groups, "    Golongan ", turnoverLine,
      [](const std::string& nama) { return "    " + std::string("   Jumlah ") + " " + fit(nama, 20) + std::string(13, ' '); },
      total);
  report.line(rule);
  // The grand total is printed after a full-width rule, with the same padding approach as the
  // group sum lines.
  report.line("    " + std::string(10, ' ') + " " + "             TOTAL :" + std::string(13, ' ') + total.text());
  report.finish();
}

// Rows 1 to 3 hold the titles and rows 4 and 5 a two-level heading; records start at row 6.
sheet::Workbook turnoverWorkbook(const TurnoverRequest& request, const std::vector<TurnoverRecord>& records,
                                 const std::vector<ProductGroup>& groups) {
  sheet::Workbook book;
  book.setText("A1", "REKAPITULASI MUTASI STOCK (BOX). GUDANG : " + request.gudang + ". (" +
                         std::string(1, request.branch) + ") " + request.branchCode);
  book.setText("A2", "Periode : " + periodText(request.from, request.to));
  book.setText("A3", request.pieces ? "OUTPUT (pcs), LAMA SIMPAN (hari)" : "OUTPUT (carton), LAMA SIMPAN (bulan)");
  // Each range is merged after its top-left cell gets the text.
  const std::pair<const char*, const char*> merged[] = {
      {"A4:A5", "NO."}, {"B4:B5", "KODE"}, {"C4:C5", "NAMA BARANG"}, {"D4:D5", "HARGA SATUAN"},
      {"F4:G4", "HASIL PRODUKSI"}, {"H4:I4", "MUTASI KE CABANG"}, {"J4:K4", "PENJUALAN"},
      {"L4:L5", "MUTASI KODE"}, {"M4:M5", "AJUSTMENT"}, {"N4:O4", "STOCK AKHIR"},
      {"P4:P5", "RATA2 JUAL"}, {"Q4:Q5", "LAMA SINPAN"}, {"R4:R5", "TURN OVER"}};
  for (const auto& [range, text] : merged) {
    // The first two characters of the range are taken as its top-left cell, which holds only while
    // every range starts with one letter and a one-digit row, such as "A4".
    book.setText(std::string(range).substr(0, 2), text);
    book.merge(range);
  }
  book.setText("E4", "STOCK AWAL");
  const char* sub[] = {"MASUK", "KELUAR", "MASUK", "KELUAR", "KUMMULATIF", "BULAN INI"};
  // Row 5, columns 6 to 11 (F to K), carry the IN/OUT and cumulative/this-month sub-headings under
  // the paired headings merged across row 4.
  for (int c = 0; c < 6; ++c) book.setText(5, 6 + c, sub[c]);
  book.setText("N5", "QTY");
  book.setText("O5", "NILAI");
  book.setHorizontalAlignment("A4:R5", sheet::kAlignCenter);
  book.setVerticalAlignment("A4:R5", sheet::kAlignCenter);
  book.setBold("A1:R5");
  book.setBorderWeight("A4:R5", sheet::kBorderThin);
  book.setFontSize("A1:R2", 12);
  int row = 6;
  TurnoverSums total;
  // The kTurnColumns quantities go to columns 5 to 14 (E to N), so the closing quantity lands in N
  // under "QTY", and the value goes to column 15 (O) under "NILAI".
  auto sums = [&](int at, const TurnoverSums& s) {
    for (int c = 0; c < kTurnColumns; ++c) book.setNumber(at, 5 + c, s.q[static_cast<size_t>(c)]);
    book.setNumber(at, 15, s.value);
  };
  for (const auto& g : groups) {
    const auto members = membersOf(records, g);
    if (members.empty()) continue;
    book.setText(row++, 3, "GOLONGAN " + g.kode);
    TurnoverSums group;
    int number = 0;
    for (const TurnoverRecord* r : members) {
      group.add(*r);
      total.add(*r);
      // Columns A to D hold the number, code, name and price. sums fills E to O, and columns 16 to
      // 18 (P to R) take the average, age and turnover.
      book.setRow(row, 1, {double(++number), r->item.kode, r->item.nama, r->harga});
      TurnoverSums own;
      own.add(*r);
      sums(row, own);
      book.setRow(row, 16, {r->average, r->age, r->turnover});
      ++row;
    }
    book.setText(row, 2, "   Jumlah ");
    book.setText(row, 3, g.nama);
    sums(row, group);
    // Advancing by two leaves one blank row after each group's sum row.
    row += 2;
  }
  book.setText(row, 2, std::string(15, ' '));
  book.setText(row, 3, "TOTAL");
  sums(row, total);
  // last is the grand-total row, which bounds the fill, the bold and the data borders from row 6.
  const std::string last = std::to_string(row);
  book.setFillColorIndex("A" + last + ":R" + last, 46);
  book.setBold("A" + last + ":R" + last);
  book.setNumberFormat("D:R", sheet::kFormatAmount);
  book.autoFit("B:R");
  book.setBorderWeight("A6:R" + last, sheet::kBorderThin);
  return book;
}

// Uses the same group walk as the turnover report, with the groups and records taken together from
// one PhysicalResult.
void physicalReport(const PhysicalRequest& request, const PhysicalResult& result, PageSink& sink) {
  const std::string rule(kPhysicalWidth, '=');
  PagedReport report(
      sink,
      {{rule, "C"},
       {"                                                       STOCK KOMPUTER PCS                SJ                "
        "STOCK KOMPUTER (CARTON)         SJ        ",
        "C"},
       {"NO   KODE       NAMA BARANG          GDG  ---------------------------------------     BELUM     SALDO ----"
        "----------------------------- BELUM   SALDO",
        "C"},
       {"                                               AWAL     DEBET    KREDIT     AKHIR     KIRIM     FISIK    "
        "AWAL   DEBET  KREDIT   AKHIR   KIRIM   FISIK",
        "C"},
       {rule, "C"}},
      std::max(1, request.perPage));
  report.start();
  PhysicalSums total;
  groupedBody<PhysicalRecord, PhysicalSums>(
      report, std::max(1, request.perPage), kPhysicalWidth, result.records, result.groups, "     Gol. ",
      [](const PhysicalRecord& r, int number) {
        PhysicalSums own;
        own.add(r);
        return base::TRANSFORM(double(number), "9999") + " " + fit(r.item.kode, 10) + " " + fit(r.item.nama, 20) +
               " " + fit(r.gudang, 4) + own.text();
      },
      [](const std::string& nama) { return "     " + std::string("   Jumlah ") + " " + fit(nama, 20) + " " + "    "; },
      total);
  report.line(rule);
  report.line("     " + std::string(10, ' ') + " " + "             TOTAL :" + " " + "    " + total.text());
  report.finish();
}

namespace {

// p and k are the running piece and carton balances after this entry, printed after each unit's
// debit and credit.
std::string cardLine(const PhysicalEntry& e, double p, double k) {
  return "  " + base::dateText(e.tanggal) + " " + fit(e.number, 20) + " " + fit(e.text, 33) + masked(e.debit, "999999999") +
         masked(e.credit, "999999999") + masked(p, "999999999") + masked(e.cartonDebit, "999999999") +
         masked(e.cartonCredit, "999999999") + masked(k, "999999999");
}

// Shared by the text card and the workbook, so both head each card the same way.
std::string cardHeading(const PhysicalCard& c) {
  return "* Kode : " + c.item.kode + " " + c.item.nama + " Gudang : " + c.gudang;
}

// Calls `each` with every entry and its running balances: the entries, then
// the not-shipped ones added back (nullptr between them when there are any).
void runningBalances(const PhysicalCard& c,
                     const std::function<void(const PhysicalEntry* e, double p, double k)>& each) {
  // Both balances start at zero for every card; the opening entry that heads c.entries supplies
  // the opening balance.
  double p = 0, k = 0;
  for (const auto& e : c.entries) {
    // Each entry adds debit minus credit. For example, an opening debit of 100 and then a credit
    // of 30 give balances of 100 and then 70.
    p += e.debit - e.credit;
    k += e.cartonDebit - e.cartonCredit;
    each(&e, p, k);
  }
  // When nothing is unshipped, `each` is never called with nullptr, so no separator line appears.
  if (c.notShipped.empty()) return;
  each(nullptr, p, k);
  for (const auto& e : c.notShipped) {
    // The sign is reversed for unshipped entries, which adds back what was booked out. A credit of
    // 20 after a balance of 70 brings it to 90, continuing from the last entry's balance.
    p += e.credit - e.debit;
    k += e.cartonCredit - e.cartonDebit;
    each(&e, p, k);
  }
}

}  // namespace

void physicalCardReport(const PhysicalRequest& request, const std::vector<PhysicalCard>& cards, PageSink& sink) {
  const std::string rule(kPhysicalCardWidth, '=');
  // Clamped to at least 1, like the other reports, before it sets the page length.
  const int perPage = std::max(1, request.perPage);
  PagedReport report(
      sink,
      {{"KARTU STOCK ", "C"},
       {"Mulai Tanggal : " + periodText(request.from, request.to), "C"},
       {rule, "C"},
       {"                                                                    --------------PCS------------ ---------"
        "---CARTON-----------",
        "C"},
       {"  TANGGAL    NOMOR                KETERANGAN                            DEBET    KREDIT     SALDO     DEBET "
        "   KREDIT     SALDO",
        "C"},
       {rule, "C"}},
      perPage);
  report.start();
  for (const auto& c : cards) {
    report.line(cardHeading(c));
    // A page break is tested after the card heading and after each entry line, but not after the
    // "not shipped" separator or the blank line between cards.
    report.breakIfFull();
    runningBalances(c, [&](const PhysicalEntry* e, double p, double k) {
      // nullptr is runningBalances' marker between the entries and the unshipped entries.
      if (!e) {
        report.line("barang belum kirim", "C", false);
        return;
      }
      report.line(cardLine(*e, p, k));
      report.breakIfFull();
    });
    report.line("");
  }
  report.finish();
}

// Headings take rows 3 and 4, and cards start at row 5.
sheet::Workbook physicalCardWorkbook(const PhysicalRequest& request, const std::vector<PhysicalCard>& cards) {
  sheet::Workbook book;
  book.setText("A1", "KARTU STOCK FISIK");
  book.setText("A2", "TANGGAL : " + periodText(request.from, request.to));
  const std::pair<const char*, const char*> merged[] = {
      {"A3:A4", "TANGGAL"}, {"B3:B4", "NOMOR"}, {"C3:C4", "KETERANGAN"}, {"D3:F3", "PCS"}, {"G3:I3", "CARTON"}};
  for (const auto& [range, text] : merged) {
    book.setText(std::string(range).substr(0, 2), text);
    book.merge(range);
  }
  const char* heads[] = {"DEBET", "KREDIT", "SALDO", "DEBET", "KREDIT", "SALDO", "KODE", "NAMA", "GUDANG"};
  // Row 4, columns 4 to 12 (D to L): the piece and carton debit, credit and balance, then the
  // code, name and warehouse, which are not merged into row 3.
  for (int c = 0; c < 9; ++c) book.setText(4, 4 + c, heads[c]);
  book.setHorizontalAlignment("A3:L4", sheet::kAlignCenter);
  book.setVerticalAlignment("A3:L4", sheet::kAlignCenter);
  book.setBorderWeight("A3:L4", sheet::kBorderThin);
  book.setBold("A1:L4");
  int row = 5;
  for (const auto& c : cards) {
    book.setText(row, 1, cardHeading(c));
    book.merge("A" + std::to_string(row) + ":I" + std::to_string(row));
    ++row;
    runningBalances(c, [&](const PhysicalEntry* e, double p, double k) {
      if (!e) {
        book.setText(row, 1, "barang belum kirim");
        book.merge("A" + std::to_string(row) + ":I" + std::to_string(row));
        ++row;
        return;
      }
      // Every entry row repeats the card's code, name and warehouse in J to L, after the date,
      // number, text and the six quantity columns D to I.
      book.setRow(row, 1, {e->tanggal, base::rtrim(e->number), base::rtrim(e->text), e->debit, e->credit, p,
                           e->cartonDebit, e->cartonCredit, k, c.item.kode, c.item.nama, c.gudang});
      ++row;
    });
    // One blank row separates the cards.
    ++row;
  }
  book.setNumberFormat("D:I", sheet::kFormatQuantity);
  book.autoFit("B:L");
  // With no cards, row stays 5, and row - 1 would give the range A5:L4; the max keeps it at A5:L5.
  book.setBorderWeight("A5:L" + std::to_string(std::max(5, row - 1)), sheet::kBorderThin);
  return book;
}

}  // namespace bjadi::reports
