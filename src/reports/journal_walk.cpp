/*
 * Gathers the journal's documents and prices their lines. journalKind maps a key to one entry of a
 * fixed table of kinds. journalDocuments walks the Invoice headers in date order over the
 * request's period, keeps those whose FORM starts with the kind's prefix, and joins each one to
 * its uncancelled Kartu rows and each row's MASTBRJ item. The movement journal then uses netPrice,
 * lineValue and lineCartons on that result, and the sales journal uses salesAmount, salesGross and
 * salesNet. The three areas are looked up and dereferenced without a check, so they must already
 * be open.
 */
#include "output/progress.h"
#include "reports/card_rules.h"
#include "reports/journal_request.h"
#include "reports/ledger_walk.h"
#include "store/access.h"
#include "base/value.h"
#include "store/record_fields.h"

namespace bjadi::reports {

const std::vector<JournalKind>& journalKinds() {
  // Built once on the first call. journalKind returns copies of these entries.
  static const std::vector<JournalKind> kinds = {
      {'K', "KRCB+", "PENGIRIMAN ke CABANG", false}, {'R', "KRCB-", "RETUR ke PUSAT", false},
      {'U', "KRCBZ", "RETUR ke PUSAT", false},       {'M', "MTS", "MUTASI BARANG", false},
      {'P', "PROD-", "BARANG OUT ", false},          {'H', "PROD+", "HASIL PRODUKSI", false},
      {'O', "PRODR", "PEMUSNAHAN", false},           {'V', "KNVS", "MUTASI KE KANVAS", false},
      {'J', "JUAL", "PENJUALAN & RETUR", true},      {'+', "JUAL+", "PENJUALAN", true},
      {'-', "JUAL-", "RETUR PENJUALAN", true}};
  return kinds;
}

std::optional<JournalKind> journalKind(char key) {
  // Going through unsigned char keeps toupper defined for any char: 'j' finds 'J', and '+' and '-'
  // pass through unchanged.
  const char k = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
  for (const auto& kind : journalKinds())
    if (kind.key == k) return kind;
  return std::nullopt;
}

std::vector<JournalDocument> journalDocuments(const JournalRequest& request) {
  auto& db = store::db();
  dbf::Area& headers = *db.find("Invoice");  // date order
  dbf::Area& kartu = *db.find("Kartu");      // FORM+INVOICE
  dbf::Area& item = *db.find("MASTBRJ");
  const store::ExcludedKinds excluded = excludedKinds();
  const JournalKind& kind = request.kind;
  const std::string relasi = base::trim(request.relasi), number = base::trim(request.number);
  const std::string kode = base::trim(request.kode), gudang = base::trim(request.gudang);
  const std::string last = request.to.dtos();
  std::vector<JournalDocument> docs;
  // The loop stops at the first header whose key sorts after the end date's dtos text, so it
  // relies on the Invoice order keying on the date alone.
  for (headers.seek(request.from.dtos(), true); !headers.eof() && headers.currentKey() <= last; headers.skip()) {
    const std::string form = headers.str("FORM");
    output::PROGRESS(24, 0, base::dateText(headers.date("TANGGAL")));
    // A blank number or relasi trims to an empty string, which every value starts with, so a blank
    // filter takes all. Cancelled headers are skipped.
    if (!form.starts_with(kind.prefix) || !headers.str("INVOICE").starts_with(number) ||
        !headers.str("RELASI").starts_with(relasi) || headers.logical("BATAL"))
      continue;
    // Excluded forms drop only sales documents. Movement kinds keep them.
    if (kind.sales && excluded.contains(form)) continue;
    JournalDocument d;
    store::readFields(headers, {{"TANGGAL", &d.tanggal}, {"INVOICE", &d.invoice, store::Trim::Right},
                                {"OPERATOR", &d.operatorNik, store::Trim::Right}, {"DISCOUNT", &d.discount},
                                {"DISCOUNT2", &d.discount2}});
    // The ledger key is FORM followed by INVOICE as read, and every Kartu row whose key begins
    // with it belongs to this header.
    const std::string key = form + headers.str("INVOICE");
    for (kartu.seek(key); !kartu.eof() && kartu.currentKey().compare(0, key.size(), key) == 0; kartu.skip()) {
      if (kartu.logical("BATAL")) continue;
      // The item and warehouse filters apply only to the movement journal. A sales document keeps
      // all of its uncancelled lines.
      if (!kind.sales && (!kartu.str("KODE").starts_with(kode) || !kartu.str("GUDANG").starts_with(gudang))) continue;
      JournalLine l;
      store::readFields(kartu, {{"KODE", &l.kode}, {"GUDANG", &l.gudang}, {"KTR", &l.ktr, store::Trim::Right},
                                {"TIPE", &l.tipe}, {"SALES", &l.sales}, {"RELASI", &l.relasi}, {"MASUK", &l.masuk},
                                {"KELUAR", &l.keluar}, {"HARGA", &l.harga}, {"DISCOUNT", &l.discount},
                                {"DISCOUNT2", &l.discount2}});
      output::PROGRESS(24, 11, l.kode);
      // When no item matches, the line keeps an empty name and a zero price list and DOS.
      if (item.seek(kodeKey(l.kode))) {
        l.nama = item.str("NAMA");
        l.priceList = item.num("HARGA4");
        l.dos = item.num("DOS");
      }
      d.lines.push_back(std::move(l));
    }
    // Documents with no line taken are dropped, which keeps every document's lines non-empty.
    if (!d.lines.empty()) docs.push_back(std::move(d));
  }
  return docs;
}

// The four discounts compound. For example, harga 100 with line discounts 10 and 0 and document
// discounts 0 and 5 gives 100 × 0.9 × 1 × 1 × 0.95 = 85.5. A zero result, from a zero harga or any
// 100 percent discount, falls back to the price list.
double netPrice(const JournalDocument& d, const JournalLine& l) {
  const double n = l.harga * (100 - l.discount) / 100 * (100 - l.discount2) / 100 * (100 - d.discount) / 100 *
                   (100 - d.discount2) / 100;
  return n == 0 ? l.priceList : n;
}
double lineValue(const JournalDocument& d, const JournalLine& l) { return (l.masuk + l.keluar) * netPrice(d, l); }
// Counts the cartons from MASUK when it is non-zero and from KELUAR otherwise, divided by the
// item's DOS through base::DIV.
double lineCartons(const JournalLine& l) { return base::DIV(l.masuk != 0 ? l.masuk : l.keluar, l.dos); }

double salesAmount(const JournalLine& l) {
  // KELUAR minus MASUK makes sales positive and returns negative. For example, MASUK 2, harga 50
  // and discount 10 give -2 × 50 × 0.9 = -90.
  return (l.keluar - l.masuk) * l.harga * (100 - l.discount) / 100 * (100 - l.discount2) / 100;
}
double salesGross(const JournalDocument& d) {
  double g = 0;
  for (const auto& l : d.lines) g += salesAmount(l);
  return g;
}
double salesNet(const JournalDocument& d) {
  const double g = salesGross(d);
  // The document discounts apply in turn: a gross of 1000 with discounts 10 and 5 gives 900, then
  // 855.
  const double g1 = g - g * d.discount / 100;
  return g1 - g1 * d.discount2 / 100;
}

}  // namespace bjadi::reports
