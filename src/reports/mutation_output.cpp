/*
 * Lays out the mutation recapitulation as fixed-width report lines: a six-line heading, one line
 * per listed item and warehouse row, and after each page a rule, a page sub total and a running
 * total. mutationReport walks the entries made by mutationRecap, skips the nullopt ones, and hands
 * the lines to a PageSink page by page. Two MutationSums are kept: one reset at each page and one
 * over the whole report. Carton figures are the row's pieces divided by the item's DOS through
 * base::DIV.
 */
#include "reports/mutation_output.h"

#include <algorithm>

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// What a page and the report add up: the cartons of the eight movement
// columns, the closing cartons and the closing value.
struct MutationSums {
  std::array<double, kMutationColumns> cartons{};
  double closingCartons = 0, value = 0;
  void add(const MutationRow& r) {
    // Each row's pieces become cartons before they are added, so rows whose items have different
    // DOS values still add up to one carton figure.
    for (int c = 0; c < kMutationColumns; ++c) cartons[c] += base::DIV(r.moves[c], r.dos);
    closingCartons += base::DIV(r.closing, r.dos);
    value += r.closing * r.harga;
  }
};

std::string rowLine(const MutationRow& r) {
  // The code, warehouse and name are cut or padded to 10, 4 and 20 characters so the row stays
  // under its heading; each movement then adds a pieces field and a cartons field.
  std::string s = fit(r.kode, 10) + " " + fit(r.gudang, 4) + " " + fit(r.nama, 20) + masked(r.harga, "9999999.99") +
                  masked(r.opening, "99999999");
  for (double q : r.moves) s += masked(q, "99999999") + masked(base::DIV(q, r.dos), "999999");
  return s + masked(r.adjustment, "999999999") + masked(r.closing, "999999999") +
         masked(base::DIV(r.closing, r.dos), "999999") + masked(r.closing * r.harga, "9999999999999");
}

std::string sumLine(const char* label, const MutationSums& s) {
  // Only carton totals and the value appear in the sum lines; piece counts are never summed.
  std::string line = std::string(49, ' ') + label + masked(s.cartons[0], "999999");
  for (int c = 1; c < kMutationColumns; ++c) line += masked(s.cartons[c], "999999999999999");
  return line + masked(s.closingCartons, "99999999999999999999999999") + masked(s.value, "9999999999999");
}

}  // namespace

std::vector<ReportLine> mutationHeading(const MutationRequest& request) {
  const std::string rule(kMutationWidth, '=');
  // A blank branch prints as nothing after "Cabang :".
  const std::string branch = request.branch == ' ' ? "" : std::string(1, request.branch);
  return {
      {"REKAPITULASI MUTASI STOCK (Cabang :" + branch + ")", "C"},
      {"Periode : " + base::dateText(request.from) + " s/d " + base::dateText(request.to), "C"},
      {rule, "C"},
      {"KODE      GDNG  NAMA BARANG               HARGA    STOCK -----------PRODUKSI------------ -------------MUTASI"
       "------------ ----------MUTASI CABANG---------- ----------PENJUALAN---------- AJUSTMENT -----STOCK AKHIR --NILAI"
       " STOCK",
       "C"},
      {"                                         SATUAN     AWAL    MASUK    BOX   KELUAR    BOX    MASUK    BOX   "
       "KELUAR    BOX    MASUK    BOX      PCS    BOX     JUAL    BOX    RETUR    BOX     (+/-)       PCS    BOX    "
       "     AKHIR",
       "C"},
      {rule, "C"}};
}

void mutationReport(const MutationRequest& request, const MutationEntries& entries, PageSink& sink) {
  const std::vector<ReportLine> heading = mutationHeading(request);
  MutationSums total;
  size_t i = 0;
  int page = 0;
  // An empty entries vector writes no page, but entries that are all nullopt still give one page
  // of headings and zero totals.
  while (i < entries.size()) {
    sink.beginPage(++page);
    for (const auto& h : heading) sink.write(h);
    MutationSums pageSums;
    // Only listed rows count toward perPage, so passed-over entries take no line; i still advances
    // in the loop header on continue, and a perPage of zero or less still lists one row per page.
    for (int listed = 0; listed < std::max(1, request.perPage) && i < entries.size(); ++i) {
      if (!entries[i]) continue;
      sink.write({rowLine(*entries[i]), "C"});
      pageSums.add(*entries[i]);
      total.add(*entries[i]);
      ++listed;
    }
    // heading[2] is the "=" rule, reused to close the body before the totals.
    sink.write(heading[2]);
    sink.write({sumLine("** Sub Total ** ", pageSums), "C"});
    sink.write({sumLine("** T O T A L ** ", total), "C"});
    sink.endPage();
  }
}

}  // namespace bjadi::reports
