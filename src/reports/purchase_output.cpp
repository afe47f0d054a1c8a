/*
 * Lays out the LPBL recap, the DPBL detail and the KLAIM3 claim notes as fixed-width text through
 * a PageSink. The first two go through PagedReport, which prints the heading lines, counts lines
 * and breaks pages, and each prints a running total when a page fills. claimReport writes its
 * pages to the sink itself, one per delivery note.
 */
#include "reports/purchase_output.h"

#include <algorithm>

#include "reports/card_rules.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// The masks follow the PurchaseSum order: the three quantities take "999,999,999", the three
// carton sums "999,999" and the three values the wide money mask.
std::string purchaseSums(const std::array<double, kPurchaseSums>& s) {
  std::string t;
  for (int c = 0; c < kPurchaseSums; ++c)
    t += masked(s[static_cast<size_t>(c)], c < kBoughtBox ? "999,999,999" : c < kBoughtValue ? "999,999" : "999,999,999,999.99");
  return t;
}

}  // namespace

void purchaseReport(const PurchaseRequest& request, const PurchaseResult& result, PageSink& sink) {
  const std::string rule(kPurchaseWidth, '=');
  // A requested page length below 1 counts as 1; the extra line lets the counter pass perPage by
  // one before the running total and page break.
  const int limit = std::max(1, request.perPage) + 1;
  PagedReport report(
      sink,
      {{"REKAP PEMBELIAN ", "C"},
       {"CUSTOMER : " + base::trim(request.supplier), "C"},
       {"Periode  : " + periodText(request.from, request.to), "C"},
       {rule, "C"},
       {"NO   KODE       NAMA BARANG            HARGA(Rp.) ------------ QUANTITY ------------- ---------- BOX -------- "
        "----------------------- N I L A I ----------------------",
        "C"},
       {"                                                         BELI       RETUR       NETTO    BELI   RETUR   NETTO"
        "               BELI              RETUR              NETTO",
        "C"},
       {rule, "C"}},
      limit);
  std::array<double, kPurchaseSums> total{};
  auto totalLine = [&] {
    // A zero price column keeps the sums under the item lines' sum columns.
    return std::string(15, ' ') + " " + "** T O T A L **     " + masked(0, "9,999,999.99") + purchaseSums(total);
  };
  report.start();
  for (const auto& g : result.groups) {
    std::vector<const PurchaseItem*> members;
    for (const auto& p : result.items)
      if (p.item.golongan == g.kode && p.sums[kBoughtQty] + p.sums[kReturnedQty] != 0) members.push_back(&p);
    if (members.empty()) continue;
    report.line(std::string(16, ' ') + g.nama, "C", false);
    std::array<double, kPurchaseSums> group{};
    int number = 0;
    for (const PurchaseItem* p : members) {
      // The group and grand totals take the item before its line is printed, so a running total at
      // a page break includes that line.
      for (size_t c = 0; c < kPurchaseSums; ++c) {
        group[c] += p->sums[c];
        total[c] += p->sums[c];
      }
      report.line(base::TRANSFORM(double(++number), "9999") + " " + fit(p->item.kode, 10) + " " +
                  fit(p->item.nama, 20) + masked(p->averagePrice, "9,999,999.99") + purchaseSums(p->sums));
      // A full page ends with the running total.
      if (report.counter() > limit) {
        report.line(rule, "C", false);
        report.line(totalLine(), "C", false);
        report.pageBreak();
      }
    }
    // Each group closes with a dashed line, its subtotal and a blank line, then breaks the page if
    // it is full.
    report.line(std::string(kPurchaseWidth, '-'));
    report.line("** Sub Total ** " + fit(g.nama, 20) + masked(0, "9,999,999.99") + purchaseSums(group));
    report.line("");
    report.breakIfFull();
  }
  report.line(rule);
  report.line(totalLine());
  report.finish();
}

void purchaseDetailReport(const PurchaseDetailRequest& request, const std::vector<PurchaseDetailLine>& lines,
                          PageSink& sink) {
  const bool values = request.valueLayout;
  const int width = purchaseDetailWidth(values);
  const std::string rule(static_cast<size_t>(width), '=');
  PagedReport report(
      sink,
      {{"PEMBELIAN BARANG : " + fit(request.fromCode, 10) + " s/d " + fit(request.toCode, 10), "C"},
       {"PERIODE : " + periodText(request.from, request.to), "C"},
       {rule, "C"},
       {values ? std::string(133, ' ') + "HARGA        NILAI (Rp)" : std::string(124, ' '), "C"},
       {std::string("TANGGAL    NO. BPB    SUPLIER    NAMA SUPLIER                   NO. PO     KODE BRG   NAMA BARANG "
                    "           QUANTITY SATUAN") +
            (values ? "        SATUAN         PEMBELIAN" : ""),
        "C"},
       {rule, "C"}},
      std::max(1, request.perPage));
  double total = 0;
  auto totalLine = [&] { return std::string(129, ' ') + "JUMLAH : " + masked(total, "99,999,999,999.99"); };
  report.start();
  for (const auto& l : lines) {
    // Values of returns are negative, so the total is net; it is added before the line so the
    // page's JUMLAH includes it.
    total += l.value;
    std::string text = l.firstOfDocument ? base::dateText(l.tanggal) + " " + fit(l.invoice, 10) + " " +
                                               fit(l.supplier, 10) + " " + fit(l.supplierName, 30) + " "
                                         : std::string(64, ' ');
    text += fit(l.nota, 10) + " " + fit(l.kode, 10) + " " + fit(l.nama, 20) + masked(l.quantity, "999,999.99") + " " +
            fit(l.unit, 6);
    if (values) text += masked(l.harga, "99,999,999.99") + masked(l.value, "99,999,999,999.99");
    report.line(text);
    // The break comes when the counter passes perPage itself, without LPBL's extra line.
    if (report.counter() > std::max(1, request.perPage)) {
      report.line(rule, "C", false);
      if (values) report.line(totalLine(), "C", false);
      report.pageBreak();
    }
  }
  report.line(rule);
  if (values) report.line(totalLine());
  report.finish();
}

void claimReport(const std::vector<ClaimNote>& notes, PageSink& sink) {
  const std::string dashes(kClaimWidth, '-');
  int page = 0;
  for (const auto& n : notes) {
    // Pages are numbered from 1 in note order.
    sink.beginPage(++page);
    // Every line is cut to the 79-character width of the note.
    auto line = [&](const std::string& text) { sink.write({text.substr(0, kClaimWidth), "N"}); };
    // Eight blank lines leave the top of each page empty.
    for (int i = 0; i < 8; ++i) line("");
    line("NO. DEBITUR  : " + fit(n.relasi, 9) + "        NOMOR SURAT JALAN      : " + base::rtrim(n.invoice));
    line("KEPADA YTH." + std::string(21, ' ') + "TANGGAL SURAT JALAN    : " + base::dateText(n.tanggal));
    line(fit(n.nama, 30) + "  " + "TANGGAL PO / ORDER     : " + base::dateText(n.pesan));
    line(fit(n.alamat, 30) + "  " + "TANGGAL PENGIRIMAN     : " + base::dateText(n.kirim));
    line(fit(n.telp, 12) + std::string(20, ' ') + "TANGGAL JATUH TEMPO    : " + base::dateText(n.tempo));
    line(fit(n.kota, 12) + std::string(20, ' ') + "KODE SALES/GUDANG/JUAL : " + base::rtrim(n.sales) + " / " +
         base::rtrim(n.gudang) + " / " + base::rtrim(n.tipe));
    line(fit(n.propinsi, 12) + std::string(20, ' ') + "SYARAT PENGIRIMAN      : " + base::rtrim(n.ktr1));
    line("NOMOR PO     : " + fit(n.nomor, 16) + std::string(26, ' ') + base::rtrim(n.ktr2));
    line(dashes);
    line("               BARANG                     SATUAN                               ");
    line("NO. ------------------------------- -----------------      HARGA         JUMLAH");
    line("    KODE       NAMA                  BOK  PAK     QTY                          ");
    line(dashes);
    double sum = 0;
    int number = 0;
    for (const auto& l : n.lines) {
      // Example: 12 pieces at 2,500.00 give 30,000.00; these amounts add up to the JUMLAH line.
      const double amount = l.keluar * l.harga;
      sum += amount;
      line(base::TRANSFORM(double(++number), "99") + ". " + fit(l.kode, 10) + " " + fit(l.nama, 20) +
           masked(l.box, "9999") + masked(l.pak, "9999") + masked(l.keluar, "9999999") + masked(l.harga, "9999999.99") +
           masked(amount, "999,999,999.99"));
    }
    line(dashes);
    line(std::string(51, ' ') + "** JUMLAH **  " + base::TRANSFORM(sum, "999,999,999.99"));
    line("");
    sink.endPage();
  }
}

}  // namespace bjadi::reports
