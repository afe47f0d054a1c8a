/*
 * Lays out the stock-per-date report as paged text lines through a PageSink or as a workbook, and
 * the combined multi-warehouse report as text. valueLayout picks the columns: with it, cartons as
 * a decimal, price, value and transit lines at each page end; without it, whole cartons, whole
 * packs and loose pieces. PerDatePages keeps three sums fed with the same per-row figures: a
 * family sum over rows whose codes share their first six characters, a page sum and a report
 * total. Heading rule lengths double as page widths, so headings and row layouts must change
 * together.
 */
#include "reports/per_date_output.h"

#include <cmath>

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The group is written as wide as its heading ("GOLONGAN" and the blanks
// after it), so the figures stand under their column names.
constexpr size_t kGroupWidth = 10;

struct PerDateSums {
  double q = 0, cartons = 0, packs = 0, value = 0;
};

// Whole cartons, whole packs and loose pieces of a quantity.
struct Split {
  double cartons = 0, packs = 0, pieces = 0;
};
Split split(double q, double dos, double pak) {
  Split s;
  // E.g. q 25, dos 12, pak 5 gives 2 cartons, 0 packs and 1 piece; a zero dos or pak leaves the
  // whole rest to the next smaller unit, and trunc splits negative stock toward zero, so -25 gives
  // -2, 0, -1.
  s.cartons = dos == 0 ? 0 : std::trunc(q / dos);
  s.packs = pak == 0 ? 0 : std::trunc((q - s.cartons * dos) / pak);
  s.pieces = q - s.cartons * dos - s.packs * pak;
  return s;
}

class PerDatePages {
 public:
  PerDatePages(const PerDateRequest& request, PageSink& sink)
      : request_(request), sink_(sink), heading_(perDateHeading(request)), width_(heading_[2].lap.size()) {}

  void run(const PerDateResult& result) {
    const auto& rows = result.rows;
    size_t i = 0;
    int page = 0;
    // The do-while writes at least one page, so an empty result still shows the heading and zero
    // totals.
    do {
      sink_.beginPage(++page);
      for (const auto& h : heading_) sink_.write(h);
      PerDateSums pageSums;
      // A later page starts from the transit of the last row on the page before.
      double transit = i == 0 ? 0 : rows[i - 1].transit;
      // The counter starts at 1 and the row loop stops once it passes kPerDateLines; a family
      // block adds 3 without a check, so the counter can pass the limit inside a page.
      for (int counter = 1; counter < kPerDateLines + 1 && i < rows.size(); ++i) {
        const PerDateRow& r = rows[i];
        transit = r.transit;
        const PerDateSums f = figures(r);
        for (PerDateSums* s : {&family_, &pageSums, &total_}) add(*s, f);
        sink_.write({rowLine(r), "C"});
        ++counter;
        // A family ends at the last row or where the next code's first six characters differ; e.g.
        // ABCDEF01 and ABCDEF02 share one, ABCDEG01 starts another.
        const bool familyEnds = i + 1 == rows.size() || rows[i + 1].kode.substr(0, 6) != r.kode.substr(0, 6);
        // A family whose pieces sum to zero gets no sub-total block, but its sums are still reset
        // below.
        if (familyEnds && family_.q != 0) {
          familyLines(r.kode.substr(0, 6));
          counter += 3;
        }
        if (familyEnds) family_ = {};
      }
      // On the page holding the last row, the transit printed is the result's sent minus received,
      // not a row's value.
      if (i == rows.size()) transit = result.sent - result.received;
      pageEnd(pageSums, transit);
      sink_.endPage();
    } while (i < rows.size());
  }

 private:
  PerDateSums figures(const PerDateRow& r) const {
    PerDateSums s;
    s.q = r.q;
    s.value = r.q * r.harga4;
    // In the value layout cartons are a plain quotient; otherwise only whole cartons and packs are
    // summed, so loose pieces never reach the sums.
    if (request_.valueLayout) {
      s.cartons = base::DIV(r.q, r.dos);
    } else {
      const Split p = split(r.q, r.dos, r.pak);
      s.cartons = p.cartons;
      s.packs = p.packs;
    }
    return s;
  }
  static void add(PerDateSums& to, const PerDateSums& f) {
    to.q += f.q;
    to.cartons += f.cartons;
    to.packs += f.packs;
    to.value += f.value;
  }

  std::string rowLine(const PerDateRow& r) const {
    std::string s = fit(r.kode, 10) + " " + fit(r.gudang, 4) + " " + fit(r.nama, 20) + " " + fit(r.golongan, kGroupWidth) +
                    masked(r.q, "999,999,999");
    if (request_.valueLayout) {
      s += masked(base::DIV(r.q, r.dos), "9999999.99") + masked(r.harga4, "999999999.99") +
           masked(r.q * r.harga4, "999,999,999,999.99");
    } else {
      const Split p = split(r.q, r.dos, r.pak);
      s += masked(p.cartons, "9,999,999") + masked(p.packs, "9,999,999") + masked(p.pieces, "9,999,999");
    }
    // DOS and pack size close the row in both layouts.
    return s + masked(r.dos, "999999") + masked(r.pak, "999999");
  }

  void familyLines(const std::string& family) {
    sink_.write({std::string(width_, '-'), "C"});
    if (request_.valueLayout)
      sink_.write({"                ** Sub Total ** " + family + " :        " + base::TRANSFORM(family_.q, "999,999,999") +
                       masked(family_.cartons, "9999999.99") + "              " +
                       base::TRANSFORM(family_.value, "999,999,999,999.99"),
                   "C"});
    else
      sink_.write({"                       ** Sub Total ** " + family + " : " +
                       base::TRANSFORM(family_.q, "999,999,999") + " " + base::TRANSFORM(family_.cartons, "9,999,999") +
                       masked(family_.packs, "9,999,999"),
                   "C"});
    sink_.write({"", "C"});
  }

  std::string sumLine(const char* label, const PerDateSums& s) const {
    std::string line = std::string(32, ' ') + label + base::TRANSFORM(s.q, "999,999,999");
    if (request_.valueLayout)
      return line + masked(s.cartons, "9999999.99") + "              " + base::TRANSFORM(s.value, "999,999,999,999.99");
    return line + base::TRANSFORM(s.cartons, "9,999,999") + masked(s.packs, "9,999,999");
  }

  void pageEnd(const PerDateSums& pageSums, double transit) {
    sink_.write({std::string(width_, '='), "C"});
    sink_.write({sumLine("** Sub Total ** ", pageSums), "C"});
    sink_.write({sumLine("** T O T A L ** ", total_), "C"});
    // Transit lines appear only in the value layout; the last one adds transit to the running
    // total value.
    if (!request_.valueLayout) return;
    sink_.write({std::string(54, ' ') + "Nilai Barang Dalam Perjalanan " + base::TRANSFORM(transit, "999,999,999,999.99"),
                 "C"});
    sink_.write({std::string(74, ' ') + "T O T A L " + base::TRANSFORM(transit + total_.value, "999,999,999,999.99"),
                 "C"});
  }

  const PerDateRequest& request_;
  PageSink& sink_;
  std::vector<ReportLine> heading_;
  size_t width_;
  PerDateSums family_, total_;
};

}  // namespace

std::vector<ReportLine> perDateHeading(const PerDateRequest& request) {
  const bool v = request.valueLayout;
  // This rule is heading[2], whose length sets width_ here and the viewer width in STP.
  const std::string rule(v ? 116 : 103, '=');
  return {{(v ? "STOCK Per TANGGAL " : "STOCK per TANGGAL ") + request.branchName, "C"},
          {"Per Tanggal " + base::dateText(request.date), "C"},
          {rule, "C"},
          {v ? "KODE       GDNG NAMA                 GOLONGAN        JUMLAH        BOX        HARGA        NILAI (Rp.)"
               "   /BOX   /PAK"
             : "KODE       GDNG NAMA                 GOLONGAN        JUMLAH      =BOX      =PAK      =PCS   /BOX   /PAK",
           "C"},
          {rule, "C"}};
}

void perDateReport(const PerDateRequest& request, const PerDateResult& result, PageSink& sink) {
  PerDatePages(request, sink).run(result);
}

sheet::Workbook perDateWorkbook(const PerDateRequest& request, const PerDateResult& result) {
  sheet::Workbook book;
  book.setSheetFont("Arial", 10);
  const bool v = request.valueLayout;
  book.setText("A1", "STOCK per TANGGAL :" + base::dateText(request.date));
  book.setText("A2", std::string("Cabang :") + request.branch);
  std::vector<const char*> heads = {"NO.", "KODE", "GUDANG", "NAMA BARANG", "GOLONGAN", "JUMLAH", "BOX"};
  if (v) heads.insert(heads.end(), {"HARGA", "NILAI"});
  for (size_t c = 0; c < heads.size(); ++c) book.setText(4, static_cast<int>(c) + 1, heads[c]);
  book.setNumberFormat("F:F", sheet::kFormatQuantity);
  book.setNumberFormat("G:I", sheet::kFormatAmount);
  // Data rows start at row 5 under the headings on row 4, and column A numbers them from 1 as row
  // - 4.
  int row = 4;
  double cartons = 0, value = 0;
  for (const PerDateRow& r : result.rows) {
    ++row;
    book.setRow(row, 1,
                {double(row - 4), r.kode, base::rtrim(r.gudang), r.nama, r.golongan, r.q, base::DIV(r.q, r.dos)});
    cartons += base::DIV(r.q, r.dos);
    value += r.q * r.harga4;
    if (v) {
      book.setNumber(row, 8, r.harga4);
      book.setNumber(row, 9, r.q * r.harga4);
    }
  }
  ++row;
  // The total row carries cartons and, in the value layout, value; quantities are not totalled.
  book.setText(row, 5, "JUMLAH");
  book.setNumber(row, 7, cartons);
  if (v) book.setNumber(row, 9, value);
  const std::string last = v ? "I" : "G";
  book.autoFit("B:" + last);
  // The border runs from the headings through the total row, out to the last used column.
  book.setBorderWeight("A4:" + last + std::to_string(row), sheet::kBorderThin);
  return book;
}

std::vector<ReportLine> combinedPerDateHeading(const CombinedPerDateRequest& request) {
  const std::vector<std::string> warehouses = chosenWarehouses(request);
  std::string line1 = "STOCK per TANGGAL " + base::dateText(request.date) + " Gudang : ";
  std::string line3 = "KODE       NAMA                 GOLONGAN       JUMLAH";
  for (const auto& g : warehouses) {
    line1 += g + ", ";
    const std::string t = base::trim(g);
    // Each warehouse code is right-aligned in a 10-wide column, and the rule below is 65 plus 10
    // per warehouse.
    line3 += std::string(10 - t.size(), ' ') + t;
  }
  line3 += "  /box  /pak";
  const std::string rule(65 + 10 * warehouses.size(), '=');
  return {{line1, "C"}, {rule, "C"}, {line3, "C"}, {rule, "C"}};
}

void combinedPerDateReport(const CombinedPerDateRequest& request, const std::vector<CombinedPerDateRow>& rows,
                           PageSink& sink) {
  const std::vector<ReportLine> heading = combinedPerDateHeading(request);
  // One line per page is kept back, so perPage 50 lists 49 rows; a perPage of 1 or less lists 1.
  const size_t perPage = request.perPage > 1 ? static_cast<size_t>(request.perPage - 1) : 1;
  size_t i = 0;
  int page = 0;
  // The do-while gives at least one page, so no rows still writes the heading and closing rule.
  do {
    sink.beginPage(++page);
    for (const auto& h : heading) sink.write(h);
    for (size_t n = 0; n < perPage && i < rows.size(); ++n, ++i) {
      const CombinedPerDateRow& r = rows[i];
      std::string line = fit(r.kode, 10) + " " + fit(r.nama, 20) + " " + fit(r.golongan, kGroupWidth) +
                         masked(r.total, "99,999,999");
      // One figure per chosen warehouse, in perWarehouse order, under the headings built from
      // chosenWarehouses.
      for (double q : r.perWarehouse) line += masked(q, "9,999,999");
      sink.write({line + masked(r.dos, "99999") + masked(r.pak, "99999"), "C"});
    }
    // heading[3] is the rule that closes each page.
    sink.write(heading[3]);
    sink.endPage();
  } while (i < rows.size());
}

}  // namespace bjadi::reports
