/*
 * Builds and prints the daily lists of branch P's production receipts or delivery notes.
 * dailyListLines chooses the forms by kind and takes their dated lines from datedDocumentLines. It
 * then adds each item's name and cartons, reading MASTBRJ once per code. dailyListReport lays the
 * lines out with a counter and the document number on each document's first line, then prints a
 * grand total. dailyListWidth has to agree with the columns the report writes, because both change
 * with the kind.
 */
#include "production/daily_lists.h"

#include <map>

#include "base/dates.h"
#include "base/value.h"

namespace bjadi::production {

namespace {

using reports::fit;

bool deliveries(const DailyListRequest& r) { return r.kind == DailyList::Deliveries; }

// The document column: the number, and for the delivery notes the form before it.
size_t documentWidth(const DailyListRequest& r) { return deliveries(r) ? 21 : 15; }

// Twenty-two characters: a space and the 10-character quantity picture, then a space and the
// 10-character carton picture.
std::string quantities(double quantity, double cartons) {
  return " " + base::TRANSFORM(quantity, "99,999,999") + " " + base::TRANSFORM(cartons, "999,999.99");
}

}  // namespace

std::vector<DailyListLine> dailyListLines(const DailyListRequest& r) {
  DatedDocumentsRequest select;
  // Receipts are counted as pieces in (MASUK) and deliveries as pieces out (KELUAR), as chosen
  // below.
  select.forms = deliveries(r) ? std::vector<std::string>{"JUAL+", "KNVS-", "KRCB+"} : std::vector<std::string>{"PROD+"};
  select.from = r.from;
  select.to = r.to;
  select.kode = r.kode;
  select.gudang = r.gudang;
  std::map<std::string, ItemFacts> items;
  std::vector<DailyListLine> out;
  for (DocumentLine& line : datedDocumentLines(select)) {
    auto known = items.find(line.kode);
    // Only the first line of a code reads MASTBRJ, and later lines reuse the cached facts. An
    // unknown code gets a blank name and 0 cartons.
    if (known == items.end()) known = items.emplace(line.kode, itemFacts(line.kode)).first;
    DailyListLine l;
    l.quantity = deliveries(r) ? line.keluar : line.masuk;
    l.cartons = cartonsOf(l.quantity, known->second.dos);
    l.nama = known->second.nama;
    // The line is moved only after its kode and quantity have been read.
    l.line = std::move(line);
    out.push_back(std::move(l));
  }
  return out;
}

// The 80 is date, code, name and warehouse with their separating spaces (58), plus the quantities
// (22). Deliveries add sales and relation: 1+10+1+9 = 21.
int dailyListWidth(const DailyListRequest& r) { return int(5 + documentWidth(r) + 80 + (deliveries(r) ? 21 : 0)); }

void dailyListReport(const DailyListRequest& r, const std::vector<DailyListLine>& lines, reports::PageSink& sink) {
  const size_t doc = documentWidth(r);
  const std::string rule(size_t(dailyListWidth(r)), '=');
  std::string head = " No. " + fit(deliveries(r) ? "FORM  NOMOR" : "NOMOR", doc) + " " + fit("TANGGAL", 10) + " " +
                     fit("KODE", 10) + " " + fit("NAMA", 30) + " " + fit("GDG", 4) + "   QUANTITY        BOX";
  if (deliveries(r)) head += " " + fit("SALES", 10) + " " + fit("RELASI", 9);
  const std::string period = base::DTOC(r.from) + " s/d " + base::DTOC(r.to);
  reports::PagedReport page(sink,
                            {{(deliveries(r) ? "SUART JALAN per TGL " : "HASIL PRODUKSI TGL ") + period, "C"},
                             {rule, "C"},
                             {head, "C"},
                             {rule, "C"}},
                            r.perPage);
  page.start();
  int counter = 0;
  double quantity = 0, cartons = 0;
  for (const DailyListLine& l : lines) {
    page.breakIfFull();
    const DocumentLine& d = l.line;
    // Lines after a document's first leave the counter and number columns blank.
    std::string text = std::string(5 + doc, ' ');
    if (d.firstOfDocument)
      text = base::TRANSFORM(double(++counter), "9999") + " " +
             fit(deliveries(r) ? fit(d.form, 5) + " " + d.invoice : d.invoice, doc);
    text += " " + base::DTOC(d.tanggal) + " " + fit(d.kode, 10) + " " + fit(l.nama, 30) + " " + fit(d.gudang, 4) +
            quantities(l.quantity, l.cartons);
    if (deliveries(r)) text += " " + fit(d.sales, 10) + " " + fit(d.relasi, 9);
    page.line(text);
    quantity += l.quantity;
    cartons += l.cartons;
  }
  page.line(rule, "C", false);
  // The 5+doc+23 blanks and the 35-character label add up to 5+doc+58. That places the totals
  // exactly under the quantity and carton columns.
  page.line(fit("", 5 + doc + 1 + 10 + 1 + 10 + 1) + fit("** T O T A L **", 35) + quantities(quantity, cartons), "C",
            false);
  page.finish();
}

}  // namespace bjadi::production
