// The lists of what was delivered, laid out, and the realised receipts
// (CETAKREALISASIKIRIM).
#include "base/dates.h"
#include "base/value.h"
#include "dispatch/closed_pages.h"
#include "dispatch/memo_chain.h"
#include "dispatch/memo_forms.h"
#include "dispatch/tracking_output.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::TRANSFORM;
using reports::fit;

namespace {

std::string deliveredTitle(const Date& from, const Date& to) {
  return "DAFTAR SURAT JALAN TERKIRIM, TGL. " + DTOC(from) + " s/d " + DTOC(to);
}

}  // namespace

void deliveredReport(const DeliveredRequest& request, const std::vector<DeliveredNote>& notes,
                     reports::PageSink& sink) {
  // An empty list writes nothing, not even the heading.
  if (notes.empty()) return;
  const std::string rule(kDeliveredWidth, '=');
  double boxes = 0;
  ClosedPages pages(sink,
                    {{deliveredTitle(request.from, request.to), "C"},
                     {"", "C"},
                     {rule, "C"},
                     {"NO. SJ/INVOICE           TG. SJ     TUJUAN/RELASI                       COLLY TG. KIRIM  "
                      "KETERANGAN                    ",
                      "C"},
                     {rule, "C"}},
                    request.perPage, [&](reports::PagedReport& p) {
                      // The footer reads `boxes` by reference, so it prints the running total
                      // reached at the moment ClosedPages calls it.
                      p.line(rule, "C", false);
                      p.line(std::string(56, ' ') + "JUMLAH :  " + TRANSFORM(boxes, "999,999,999"), "C", false);
                    });
  int n = 0;
  for (const auto& d : notes) {
    // The total is added before the line is written, so any footer drawn afterwards includes this
    // note.
    boxes += d.boxes;
    pages.line(TRANSFORM(double(++n), "999") + " " + fit(d.number, 20) + " " + DTOC(d.date) + " " + fit(d.name, 30) +
               TRANSFORM(d.boxes, " 99,999,999 ") + DTOC(d.delivered) + " " + d.notes);
  }
  pages.finish();
}

void returnedGoodsReport(const ReturnedGoodsRequest& request, const std::vector<GoodsLine>& goods,
                         reports::PageSink& sink) {
  if (goods.empty()) return;
  const std::string rule(70, '=');
  double boxes = 0, packs = 0, pieces = 0;
  // Boxes, packs and pieces share one format, so each item line and the total line keep the same
  // columns.
  auto counts = [](double b, double k, double p) {
    return TRANSFORM(b, " 9,999,999") + TRANSFORM(k, " 9,999,999") + TRANSFORM(p, " 9,999,999");
  };
  ClosedPages pages(sink,
                    {{deliveredTitle(request.from, request.to), "C"},
                     {"", "C"},
                     {rule, "C"},
                     {"NO. KODE       NAMA BARANG          GDGD    CARTON       PAK       PCS", "C"},
                     {rule, "C"}},
                    request.perPage, [&](reports::PagedReport& p) {
                      p.line(rule, "C", false);
                      // This closing line also reads the three running totals by reference.
                      p.line(std::string(33, ' ') + "Jumlah " + counts(boxes, packs, pieces), "Nb", false);
                    });
  int n = 0;
  for (const auto& g : goods) {
    boxes += g.boxes;
    packs += g.packs;
    pieces += g.pieces;
    pages.line(TRANSFORM(double(++n), "999") + " " + fit(g.kode, 10) + " " + fit(g.name, 20) + " " + fit(g.gudang, 4) +
               counts(g.boxes, g.packs, g.pieces));
  }
  pages.finish();
}

// Unlike the two lists above, this report prints its heading, rule and day totals even when there
// are no lines.
void receiptReport(const ReceiptRequest& request, const std::vector<ReceiptLine>& lines, reports::PageSink& sink) {
  const std::string rule(kReceiptWidth, '=');
  const std::string driver = base::trim(request.driver);
  reports::PagedReport pages(
      sink,
      {{base::pad("PT. RAGA PERSA", 80) + base::pad("REALISASI TANDA TERIMA SURAT JALAN", 124) + "F-GD-008", "C"},
       {std::string(93, ' ') + "(TTSJ)", "C"},
       {"DRIVER  : " + driver + "-" + employeeName(driver), "C"},
       {"PERIODE : " + DTOC(request.from) + " s/d " + DTOC(request.to), "C"},
       {rule, "C"},
       {std::string(kReceiptColumns) + "  STATUS", "C"},
       {rule, "C"}},
      request.perPage);
  pages.start();
  // The status stands in one column whatever the weekday.
  const int statusColumn = receiptLineEnd(6) + 1;  // past Saturday's boxes
  ReceiptDays days;
  int n = 0;
  for (const auto& l : lines) {
    pages.breakIfFull();
    // The gap is the status column minus where this weekday's line ends. A later weekday therefore
    // gets fewer spaces, and every status lines up.
    pages.line(receiptLine(++n, l.number, l.city, l.name, l.delivered, l.boxes) +
               std::string(size_t(statusColumn - receiptLineEnd(receiptWeekday(l.delivered))), ' ') +
               (l.terkirim ? "TERKIRIM" : "TIDAk TERKIRIM"));
    // Boxes are accumulated per delivery date for the totals line.
    days.add(l.delivered, l.boxes);
  }
  pages.line(rule, "C", false);
  pages.line(days.totals(), "C", false);
  pages.finish();
}

}  // namespace bjadi::dispatch
