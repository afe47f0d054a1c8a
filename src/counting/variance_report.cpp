// The variance report: seven heading lines, the rows grouped by product
// group in the order of the groups, each group closed with its sums, and
// the grand totals.
#include <array>

#include "counting/variance.h"
#include "base/value.h"

namespace bjadi::counting {
namespace {

using reports::fit;
using reports::PagedReport;
using reports::ReportLine;

// The nine figures of a row or a sum: quantities, boxes, values (book,
// counted, variance each).
using Figures = std::array<double, 9>;

// Boxes are the quantity over DOS, rounded half away from zero. For example, book 25 and counted
// 30 with DOS 12 give 2.08 → 2 and 2.5 → 3. That is a box variance of 1 against a quantity
// variance of 5. Every variance is counted minus book, so a surplus shows as positive.
Figures figuresOf(const VarianceRow& r) {
  const double bookBoxes = base::roundHalfAway(base::DIV(r.book, r.dos), 0);
  const double countedBoxes = base::roundHalfAway(base::DIV(r.counted, r.dos), 0);
  const double bookValue = r.book * r.harga4, countedValue = r.counted * r.harga4;
  return {r.book,   r.counted,     r.counted - r.book,        bookBoxes, countedBoxes, countedBoxes - bookBoxes,
          bookValue, countedValue, countedValue - bookValue};
}

void add(Figures& sum, const Figures& f) {
  for (size_t i = 0; i < sum.size(); ++i) sum[i] += f[i];
}

std::string figuresText(const Figures& f) {
  std::string s;
  // The first three figures are quantities, the next three boxes and the last three values, each
  // group with its own picture width.
  for (size_t i = 0; i < 3; ++i) s += base::TRANSFORM(f[i], " 99,999,999");
  for (size_t i = 3; i < 6; ++i) s += base::TRANSFORM(f[i], " 9,999,999");
  for (size_t i = 6; i < 9; ++i) s += base::TRANSFORM(f[i], " 999,999,999,999");
  return s;
}

std::vector<std::string> headingLines(const VarianceRequest& q) {
  const bool w = q.perWarehouse;
  // The per-warehouse layout adds the five-wide "GDG  " column, which is why the padding and the
  // rule grow by five (161 to 166).
  const std::string pad(w ? 5 : 0, ' ');
  const std::string rule(w ? 166 : 161, '=');
  return {
      "VARIANCE DATA STOCK KOMPUTER vs DATA STOCK FISIK " + q.branchName,
      "STOCK OPNAME per Tanggal : " + base::dateText(q.date),
      rule,
      "                                                          " + pad +
          "QUANTITY                             B O X                                 V A L U E                   ",
      std::string("  NO KODE       NAMA BARANG                  HARGA ") + (w ? "GDG  " : "") +
          "-------------------------------- ----------------------------- -----------------------------------------------",
      "                                                          " + pad +
          "KOM        FSK        VAR       KOM       FSK       VAR   KOMPUTER (Rp.)    FISIK (Rp.)  VARIANCE (Rp.)",
      rule,
  };
}

}  // namespace

int varianceReport(const VarianceRequest& q, const std::vector<VarianceRow>& rows,
                   const std::vector<std::string>& groups, reports::PageSink& sink) {
  const std::vector<std::string> heading = headingLines(q);
  std::vector<ReportLine> lines;
  for (const auto& h : heading) lines.push_back({h, "C"});
  const std::string& last = heading.back();
  PagedReport page(sink, lines, q.perPage);
  page.start();
  // Once the page counter passes perPage, the page is closed with the last heading rule before the
  // break, so every full page ends on a rule.
  auto closeIfFull = [&]() {
    if (page.counter() > q.perPage) {
      page.line(last, "C", false);
      page.breakIfFull();
    }
  };
  Figures total{};
  for (const std::string& group : groups) {
    Figures sum{};
    int n = 0;
    for (const VarianceRow& r : rows) {
      // Every row is scanned once per group, comparing trimmed codes. A row whose group is not in
      // `groups` is never printed and is left out of the totals.
      if (base::trim(r.golongan) != base::trim(group)) continue;
      // The group title goes out only before the group's first row, so a group with no rows prints
      // nothing and is skipped below.
      if (n == 0) page.line(std::string(15, ' ') + base::trim(group), "C", false);
      const Figures f = figuresOf(r);
      add(sum, f);
      // n restarts at 1 in each group, so the row numbers count within a group, not across the
      // report.
      std::string text = base::TRANSFORM(double(++n), "9999 ") + fit(r.kode, 10) + " " + fit(r.nama, 20);
      text += q.perWarehouse ? base::TRANSFORM(r.harga4, " 99,999,999.99 ") + fit(r.gudang, 4)
                             : base::TRANSFORM(r.harga4, " 99,999,999.99");
      page.line(text + figuresText(f));
      closeIfFull();
    }
    if (n == 0) continue;
    // The grand total takes only the sums of groups that had rows, the same rows that were
    // printed.
    add(total, sum);
    // The group's closing lines count 3.
    page.line(std::string(last.size(), '-'));
    page.line(std::string(17, ' ') + "JUMLAH " + fit(group, 10) + " :" + std::string(q.perWarehouse ? 19 : 14, ' ') +
              figuresText(sum));
    page.line("");
    closeIfFull();
  }
  page.line(last, "C", false);
  page.line(std::string(17, ' ') + "              JUMLAH" + std::string(q.perWarehouse ? 18 : 13, ' ') +
                figuresText(total),
            "C", false);
  page.finish();
  // The width is that of the closing rule, 161 or 166 depending on perWarehouse.
  return int(last.size());
}

}  // namespace bjadi::counting
