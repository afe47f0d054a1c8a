/*
 * Renders the shipment recaps D4, D42, D44 and EVKR as fixed-width text pages on a PageSink. D4
 * paginates by itself, repeating its heading and its running total on every page. The other three
 * use PagedReport over grouped rows, taking each group's rows through membersOf and skipping empty
 * groups. D4 and the box columns of D42 divide pieces by the item's dos, while D44 and EVKR print
 * their figures as given; small sum structs carry the group and grand totals.
 */
#include "reports/shipment_output.h"

#include <algorithm>

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The code takes 10 characters and the name 20, which begin every item line.
std::string itemText(const ShipmentItem& i) { return fit(i.kode, 10) + " " + fit(i.nama, 20); }

// Adds q into sums column by column.
template <size_t N>
void add(std::array<double, N>& sums, const std::array<double, N>& q) {
  for (size_t c = 0; c < N; ++c) sums[c] += q[c];
}

// ---- D4 ----

// Cartons of the first 17 columns ("999999.99|") and of the closing balance.
std::string d4Line(const std::array<double, kD4Columns>& cartons) {
  std::string s;
  // Each column before the closing balance is followed by a "|" separator, matching the ruled
  // heading.
  for (int c = 0; c < kD4Closing; ++c) s += base::TRANSFORM(cartons[c], "999999.99") + "|";
  return s + masked(cartons[kD4Closing], "999999.99");
}

std::string d4Total(const std::array<double, kD4Columns>& total) {
  // The label fills the code and name width, and the total figures have no separators. The closing
  // total gets one more digit.
  std::string s = std::string(16, ' ') + "       ** TOTAL **  ";
  for (int c = 0; c < kD4Closing; ++c) s += masked(total[c], "999999.99");
  return s + masked(total[kD4Closing], "9999999.99");
}

// ---- D42 ----

std::string d42Sums(const std::array<double, kD42Columns>& pieces, const std::array<double, kD42Columns>& cartons) {
  std::string s;
  for (double q : pieces) s += masked(q, "99,999,999");
  for (double q : cartons) s += masked(q, "9999999");
  return s;
}

// Pieces and boxes are summed side by side, with each row divided by its own dos before adding.
// For example, 24 pieces of dos 12 plus 10 pieces of dos 5 give 34 pieces and 4 boxes.
struct Sums42 {
  std::array<double, kD42Columns> pieces{}, cartons{};
  void add(const D42Row& r) {
    for (size_t c = 0; c < kD42Columns; ++c) {
      pieces[c] += r.q[c];
      cartons[c] += base::DIV(r.q[c], r.item.dos);
    }
  }
  std::string text() const { return d42Sums(pieces, cartons); }
};

// ---- D44 ----

std::string d44Line(const D44Row& r, int number) {
  std::string s = base::TRANSFORM(double(number), "9999") + " " + itemText(r.item);
  for (int c = 0; c < kD44Columns; ++c)
    s += masked(r.q[c], c >= kD44Jakarta && c <= kD44Relasi ? "9,999,999" : "99,999,999");
  return s;
}

// ---- EVKR ----

struct EvkrSums {
  // The yearly figures and the twelve monthly ones, summed per group or for the whole report.
  double lastYear = 0, thisYear = 0;
  std::array<double, 12> months{};
  void add(const EvkrRow& r) {
    lastYear += r.lastYear;
    thisYear += r.thisYear;
    for (size_t m = 0; m < 12; ++m) months[m] += r.months[m];
  }
};

// Both years get a wider mask than the months.
std::string evkrFigures(double lastYear, double thisYear, const std::array<double, 12>& months) {
  std::string s = masked(lastYear, "999,999,999") + masked(thisYear, "999,999,999");
  for (double q : months) s += masked(q, "99,999,999");
  return s;
}

}  // namespace

// Each page gets the heading, up to perPage - 1 rows (at least 1), then a rule and the running
// total of every row so far. For example, 120 rows at perPage 55 give 54, 54 and 12 rows on three
// pages.
void d4Report(const D4Request& request, const std::vector<D4Row>& rows, PageSink& sink) {
  const std::vector<ReportLine> heading = {
      {"REKAPITULASI PENGIRIMAN (" + base::trim(request.kode) + ")", "C"},
      {"PERIODE : " + periodText(request.from, request.to), "C"},
      {std::string(kD4Width, '='), "C"},
      {"                                    |         | ORDER   |    HASIL|                       P E N G I R I M A N                           |                          R  E  T  U  R                              |          ", "C"},
      {"NO   KODE       NAMA BARANG         |    SALDO|  DARI   |     PRO |---------------------------------------------------------------------|---------------------------------------------------------------------|   SALDO  ", "C"},
      {"                                    |     AWAL| CABANG  |    DUKSI| JAKARTA | SURABAYA|  BANDUNG| SUMATRA |    SOLO |  EXPORT |   TOTAL | JAKARTA | SURABAYA| BANDUNG | SUMATRA |    SOLO |  EXPORT |   TOTAL |   AKHIR  ", "C"},
      {"====================================|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|=========|==========", "C"},
  };
  std::array<double, kD4Columns> total{};
  const size_t perPage = static_cast<size_t>(std::max(1, request.perPage - 1));
  int page = 0;
  for (size_t i = 0; i < rows.size();) {
    sink.beginPage(++page);
    for (const auto& h : heading) sink.write(h);
    for (size_t n = 0; n < perPage && i < rows.size(); ++n, ++i) {
      std::array<double, kD4Columns> cartons{};
      // Every column, the closing balance included, is turned from pieces into cartons before
      // printing and summing.
      for (int c = 0; c < kD4Columns; ++c) cartons[c] = base::DIV(rows[i].q[c], rows[i].item.dos);
      add(total, cartons);
      // The row number is i + 1, so numbering continues across pages.
      sink.write({base::TRANSFORM(double(i + 1), "9999") + " " + itemText(rows[i].item) + "|" + d4Line(cartons), "C"});
    }
    sink.write(heading[2]);
    sink.write({d4Total(total), "C"});
    sink.endPage();
  }
}

// Every line, including group names, dashes and subtotals, goes through line(). When the counter
// passes perPage, it adds a rule and the grand total so far and breaks the page.
void d42Report(const D42Request& request, const GroupedRows42& result, PageSink& sink) {
  const std::string rule(kD42Width, '=');
  PagedReport report(sink,
                     {{"Rekap Pengiriman Lokal " + base::trim(request.kode), "C"},
                      {"Per Tanggal : " + base::dateText(request.to), "C"},
                      {rule, "C"},
                      {"                                                                                 Pengiriman dalam quantity                                                                      Pengiriman dalam Box                              ", "C"},
                      {" No. Kode       Nama Barang               Hasil      Order ---------------------------------------------------------------------------------------   Hasil   Order ---------------------------------------------------------------", "C"},
                      {"                                       Produksi  D1 Cabang    Jakarta   Surabaya    Bandung     Padang    Sumatra       Solo        Ibt     Jumlah  Produk  Cabang     Jkt     Sby     Bdg     Pdg     Smt    Solo     Ibt  Jumlah", "C"},
                      {rule, "C"}},
                     std::max(1, request.perPage));
  const std::string dashes(kD42Width, '-');
  Sums42 total;
  auto totalLine = [&] { return fit("** T O T A L **", 36) + total.text(); };
  auto line = [&](const std::string& text) {
    report.line(text);
    if (report.counter() > std::max(1, request.perPage)) {
      report.line(rule);
      report.line(totalLine());
      report.pageBreak();
    }
  };
  report.start();
  for (const auto& g : result.groups) {
    const auto rows = membersOf(result.rows, g);
    if (rows.empty()) continue;
    // The group name is indented 16 characters above its items.
    line(std::string(16, ' ') + g.nama);
    Sums42 group;
    int number = 0;
    for (const D42Row* r : rows) {
      group.add(*r);
      total.add(*r);
      // A one-row Sums42 gives the item's own pieces and boxes text with the same masks as the
      // totals.
      Sums42 own;
      own.add(*r);
      line(base::TRANSFORM(double(++number), "9999") + " " + itemText(r->item) + own.text());
    }
    line(dashes);
    line("** Sub Total ** " + fit(g.nama, 20) + group.text());
    line(dashes);
  }
  // The final rule and total are written without the overflow check.
  report.line(rule);
  report.line(totalLine());
  report.finish();
}

// D44 prints per-group item lines with no totals. The page-full test follows item lines only, with
// a capacity one above perPage.
void d44Report(const D44Request& request, const D44Result& result, PageSink& sink) {
  const std::string rule(kD44Width, '=');
  PagedReport report(sink,
                     {{"REKAP PENGIRIMAN DARI GUDANG PUSAT", "C"},
                      {"PERIODE : " + periodText(request.from, request.to), "C"},
                      {rule, "C"},
                      {"                                    |          |          |          |          |     Order|                               Pengiriman dalam (satuan box)                                       |          |   Panding|          |          ", "C"},
                      {" No. Kode       Nama Barang         |     Stock|     Retur|     Re   |     Hasil|     D1   |---------------------------------------------------------------------------------------------------|    Jumlah|     D1   |Adjustment|     Stock", "C"},
                      {"                                    |      Awal|          |   Packing|  Produksi|    Cabang|  Jakarta| Surabaya|  Bandung|   Padang|Palembang|    Medan|   Jateng|     Ibt|    Export|   Relasi|          |    Cabang|          |     Akhir", "C"},
                      {rule, "C"}},
                     std::max(1, request.perPage) + 1);
  report.start();
  for (const auto& g : result.groups) {
    const auto rows = membersOf(result.rows, g);
    if (rows.empty()) continue;
    report.line(std::string(16, ' ') + g.nama);
    int number = 0;
    for (const D44Row* r : rows) {
      report.line(d44Line(*r, ++number));
      if (report.counter() > std::max(1, request.perPage) + 1) {
        report.line(rule);
        report.pageBreak();
      }
    }
  }
  report.finish();
}

// EVKR prints items per group with a subtotal each and a grand total. The page-full test runs
// after every item and after every group's subtotal block.
void evkrReport(const EvkrRequest& request, const EvkrResult& result, PageSink& sink) {
  const std::string rule(kEvkrWidth, '=');
  PagedReport report(sink,
                     {{"EVALUASI PENGIRIMAN BARANG KER CABANG ", "C"},
                      {"TAHUN : " + std::to_string(request.year) + ", " + (request.cartons ? "( carton )" : "( pcs)"),
                       "C"},
                      {rule, "C"},
                      {"KODE       NAMA                    TH. LALU     TH. INI        Jan        Peb        Mar        Apr        Mei        Jun        Jul        Agt        Sep        Okt        Nop        Des", "C"},
                      {rule, "C"}},
                     std::max(1, request.perPage) + 1);
  const std::string dashes(kEvkrWidth, '-');
  auto breakIfFull = [&] {
    if (report.counter() > std::max(1, request.perPage) + 1) {
      report.line(rule);
      report.pageBreak();
    }
  };
  EvkrSums total;
  report.start();
  for (const auto& g : result.groups) {
    const auto rows = membersOf(result.rows, g);
    if (rows.empty()) continue;
    report.line(std::string(16, ' ') + g.nama);
    EvkrSums group;
    for (const EvkrRow* r : rows) {
      group.add(*r);
      total.add(*r);
      report.line(itemText(r->item) + evkrFigures(r->lastYear, r->thisYear, r->months));
      breakIfFull();
    }
    report.line(dashes);
    report.line(" Sub Total " + fit(g.nama, 20) + evkrFigures(group.lastYear, group.thisYear, group.months));
    report.line(dashes);
    breakIfFull();
  }
  report.line(rule);
  // The 11 blanks plus the label fill the code and name width, so the totals line up under the
  // year columns.
  report.line(std::string(11, ' ') + "** TOTAL **         " + evkrFigures(total.lastYear, total.thisYear, total.months));
  report.finish();
}

}  // namespace bjadi::reports
