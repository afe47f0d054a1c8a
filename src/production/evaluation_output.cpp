// The pages of the production evaluation (EVLHP, EVLHP2).
#include "base/dates.h"
#include "base/value.h"
#include "production/production_evaluation.h"
#include "reports/product_groups.h"
#include "store/access.h"

namespace bjadi::production {

namespace {

using reports::fit;
using reports::fitRight;

// The label is 41 characters: counter 4, a space, code 10, a space and name 25. Each figure is a
// space plus the 11-character picture. With 13 pairs, the width is 41 + 26×12 = 353.
constexpr int kLabel = 41, kFigure = 12, kPairs = 13;  // the year's total, then January to December

using Figures = std::array<double, 2 * kPairs>;

std::string centred(const std::string& text, int width) {
  // Example: "TOTAL" in 24 columns gets (24−5)/2 = 9 leading blanks and is then fitted to 24.
  const int left = std::max(0, (width - int(text.size())) / 2);
  return fit(std::string(size_t(left), ' ') + text, size_t(width));
}

// A row's figures: per month the quantity (or value) and beside it its value
// (EVLHP) or last year's quantity (EVLHP2); the year's total first.
Figures figures(const EvaluationRequest& r, const EvaluationRow& row) {
  auto measure = [&](double pieces) {
    // 'B' gives cartons through DIV by the item's DOS, 'V' gives HARGA4 value in thousands, and
    // any other output gives pieces.
    if (r.output == 'B') return base::DIV(pieces, row.item.dos);
    if (r.output == 'V') return pieces * row.item.harga4 / 1000;
    return pieces;
  };
  Figures f{};
  for (size_t m = 0; m < 12; ++m) {
    f[2 * (m + 1)] = measure(row.pieces[m]);
    // Without the comparison, the second figure is always the value of the pieces in thousands,
    // whatever the output letter.
    f[2 * (m + 1) + 1] = r.lastYear ? measure(row.lastYearPieces[m]) : row.pieces[m] * row.item.harga4 / 1000;
    // Slots 0 and 1 hold the year's totals, built from the twelve monthly pairs.
    f[0] += f[2 * (m + 1)];
    f[1] += f[2 * (m + 1) + 1];
  }
  return f;
}

std::string text(const Figures& f) {
  std::string s;
  for (double v : f) s += " " + base::TRANSFORM(v, "999,999,999");
  return s;
}

void add(Figures& into, const Figures& f) {
  for (size_t i = 0; i < f.size(); ++i) into[i] += f[i];
}

}  // namespace

int evaluationWidth() { return kLabel + 2 * kPairs * kFigure; }

void evaluationReport(const EvaluationRequest& r, std::vector<EvaluationRow> rows, reports::PageSink& sink) {
  const std::string rule(size_t(evaluationWidth()), '=');
  std::string period = "TANGGAL : " + base::DTOC(Date{r.date.year, 1, 1}) + " s/d " + base::DTOC(r.date);
  // EVLHP2 adds last year's period, from its January 1 up to the same day last year.
  if (r.lastYear)
    period += " dibanding " + base::DTOC(evaluationStart(r)) + " s/d " + base::DTOC(sameDayIn(r.date.year - 1, r.date));
  std::string months = fit("No.  KODE       NAMA BARANG", size_t(kLabel)) + centred("TOTAL", 2 * kFigure);
  std::string columns(size_t(kLabel), ' ');
  // m = 0 adds only the total's column headings, since "TOTAL" was placed above. The year 2000 is
  // used only to get each month's name.
  for (int m = 0; m <= 12; ++m) {
    if (m > 0) months += centred(base::upper(base::CBULAN_(Date{2000, m, 1})), 2 * kFigure);
    if (r.lastYear)
      columns += fitRight(std::to_string(r.date.year), kFigure) + fitRight(std::to_string(r.date.year - 1), kFigure);
    else
      columns += fitRight(r.output == 'B' ? "BOX" : "QTY", kFigure) + fitRight("NILAI", kFigure);
  }
  reports::PagedReport page(sink,
                            {{"EVALUASI HASIL PRODUKSI", "C"},
                             {period + "   (000)", "C"},
                             {rule, "C"},
                             {months, "C"},
                             {columns, "C"},
                             {rule, "C"}},
                            r.perPage);
  page.start();
  const std::vector<reports::ProductGroup> groups =
      reports::groupsWithRest(store::db().select("GOLONG"), rows, {"\x01", "GOLONGAN BARU"});
  Figures total{};
  int counter = 0;
  for (const reports::ProductGroup& g : groups) {
    Figures sum{};
    bool any = false;
    for (const EvaluationRow* row : reports::membersOf(rows, g)) {
      const Figures f = figures(r, *row);
      if (f == Figures{}) continue;  // movements that add up to nothing in every month
      // A group's heading appears only with its first nonzero row. A group with no such rows
      // prints neither heading nor subtotal, and the counter runs on across groups.
      if (!any) {
        page.breakIfFull();
        page.line(g.kode == "\x01" ? g.nama : "GOLONGAN : " + g.kode + " " + g.nama);
        any = true;
      }
      page.breakIfFull();
      page.line(base::TRANSFORM(double(++counter), "9999") + " " + fit(row->item.kode, 10) + " " +
                fit(row->item.nama, 25) + text(f));
      add(sum, f);
    }
    if (!any) continue;
    page.breakIfFull();
    page.line(fit("  Jumlah  " + g.nama, size_t(kLabel)) + text(sum));
    // The grand total is built from the printed subtotals, so it covers only the rows that were
    // listed.
    add(total, sum);
  }
  page.line(rule, "C", false);
  page.line(fit("  ** T O T A L **   ", size_t(kLabel)) + text(total), "C", false);
  page.finish();
}

}  // namespace bjadi::production
