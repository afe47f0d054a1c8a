// The driver memo's goods lists (BRSIKI): by item ("D"), by delivery note
// ("S"), and the one-line-per-note recapitulation ("R").
#include <algorithm>
#include <map>

#include "base/dates.h"
#include "base/value.h"
#include "dispatch/driver_lists.h"
#include "entry/item_facts.h"
#include "entry/stock_rules.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::pad;
using base::TRANSFORM;
using base::trim;

namespace {

// One ledger row of one note: the trimmed note number, the item, the KELUAR quantity and its box,
// pack and piece split.
struct Goods {
  std::string note, kode, name;
  double qty = 0;
  entry::Split split;
};

// The ledger rows of each note of the memo: its "JUAL+" rows, or its
// "KRCB+" rows when it has none.
std::vector<Goods> goodsOf(const Memo& memo) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& k = store::db().select("Kartu");
  store::UseOrder order(k, "FORM+INVOICE");
  std::vector<Goods> out;
  // Memo lines without an invoice are skipped.
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty()) continue;
    for (const char* form : {"JUAL+", "KRCB+"}) {
      // The form literal is used as written; only the invoice is padded to its field.
      const std::string key = std::string(form) + store::padToField(k, "INVOICE", trim(l.invoice));
      bool any = false;
      for (bool ok = store::seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1)) {
        any = true;
        const entry::ItemFacts item = entry::itemFacts(k.str("KODE"));
        Goods g{trim(l.invoice), k.str("KODE"), item.name, k.num("KELUAR"), {}};
        g.split = entry::splitOf(g.qty, item.dos, item.pak);
        out.push_back(std::move(g));
      }
      // KRCB+ is tried only when the note has no JUAL+ rows, so a note's goods never come from
      // both forms.
      if (any) break;
    }
  }
  return out;
}

// Running sums. The recapitulation adds only boxes, packs and pieces; qty appears only in the two
// goods lists.
struct DriverSums {
  double boxes = 0, packs = 0, pieces = 0, qty = 0;
  void add(const Goods& g) {
    boxes += g.split.boxes;
    packs += g.split.packs;
    pieces += g.split.pieces;
    qty += g.qty;
  }
  std::string text() const {
    return TRANSFORM(boxes, " 999,999") + TRANSFORM(packs, " 999,999") + TRANSFORM(pieces, " 999,999") +
           TRANSFORM(qty, " 9,999,999");
  }
};

// A single row's figures are formatted through DriverSums, so rows and totals share the same
// columns.
std::string figures(const Goods& g) {
  DriverSums s;
  s.add(g);
  return s.text();
}

std::vector<reports::ReportLine> heading(const Memo& memo, const std::string& rule, const std::string& columns) {
  return {{"NOMOR   : " + trim(memo.number), "C"}, {"TANGGAL : " + DTOC(memo.date), "C"}, {rule, "C"},
          {columns, "C"}, {rule, "C"}};
}

// "D": items in code order, one line per note, item totals when an item
// came on more than one note.
void byItem(const Memo& memo, int perPage, reports::PageSink& sink) {
  const std::string rule(85, '=');
  std::vector<Goods> goods = goodsOf(memo);
  // The sort is stable, so rows of one item keep the order of the memo's notes.
  std::stable_sort(goods.begin(), goods.end(), [](const Goods& a, const Goods& b) { return a.kode < b.kode; });
  reports::PagedReport pages(
      sink, heading(memo, rule, "NO. KODE       NAMA BARANG          NO SJ               BOX     PAK     PCS   QUANITY"),
      perPage);
  pages.start();
  DriverSums total;
  int n = 0;
  // Each pass handles one run of equal codes, from i up to j, and the loop then resumes at j.
  for (size_t i = 0; i < goods.size();) {
    DriverSums item;
    size_t j = i;
    for (; j < goods.size() && goods[j].kode == goods[i].kode; ++j) {
      // Only an item's first row carries the number, code and name. Later rows start with 36
      // spaces to line up under NO SJ.
      const std::string lead = j == i ? TRANSFORM(double(++n), "999") + " " + pad(goods[j].kode, 10) + " " +
                                            pad(goods[j].name, 20) + " "
                                      : std::string(36, ' ');
      pages.breakIfFull();
      pages.line(lead + pad(goods[j].note, 15) + figures(goods[j]));
      item.add(goods[j]);
      total.add(goods[j]);
    }
    // The item subtotal appears only when the item came on more than one note.
    if (j - i > 1) pages.line(std::string(45, ' ') + "JUMLAH" + item.text());
    pages.line("");
    i = j;
  }
  pages.line(rule, "C", false);
  pages.line(std::string(42, ' ') + "T O T A L" + total.text(), "C", false);
  pages.finish();
}

// "S": notes in number order, each note's items under it, note subtotals.
void byNote(const Memo& memo, int perPage, reports::PageSink& sink) {
  const std::string rule(85, '=');
  std::vector<Goods> goods = goodsOf(memo);
  // The sort is stable, so a note's items keep their ledger order.
  std::stable_sort(goods.begin(), goods.end(), [](const Goods& a, const Goods& b) { return a.note < b.note; });
  reports::PagedReport pages(
      sink, heading(memo, rule, "NO. NO. SJ          KODE       NAMA BARANG              BOX     PAK     PCS   QUANITY"),
      perPage);
  pages.start();
  DriverSums total;
  int n = 0;
  for (size_t i = 0; i < goods.size();) {
    DriverSums note;
    size_t j = i;
    for (; j < goods.size() && goods[j].note == goods[i].note; ++j) {
      // Only a note's first row carries the number and note; later rows start with 20 spaces to
      // line up under KODE.
      const std::string lead =
          j == i ? TRANSFORM(double(++n), "999") + " " + pad(goods[j].note, 15) + " " : std::string(20, ' ');
      pages.breakIfFull();
      pages.line(lead + pad(goods[j].kode, 10) + " " + pad(goods[j].name, 20) + " " + figures(goods[j]));
      note.add(goods[j]);
      total.add(goods[j]);
    }
    // Unlike byItem, every note gets a subtotal, even a note with a single item.
    pages.line(std::string(45, ' ') + "JUMLAH" + note.text());
    pages.line("");
    i = j;
  }
  pages.line(rule, "C", false);
  pages.line(std::string(42, ' ') + "T O T A L" + total.text(), "C", false);
  pages.finish();
}

// "R": one line per note with its planned day, boxes, packs and pieces.
void recap(const Memo& memo, int perPage, reports::PageSink& sink) {
  const std::string driverName = employeeName(memo.sopir);
  const std::string rule(107, '=');
  std::vector<reports::ReportLine> head = {
      {pad("PT. RAGA PERSA", 40) + pad("TANDA TERIMA SURAT JALAN", 59) + "F-GD-008", "C"},
      {pad("(TTSJ)", 98) + "Revisi 00", "C"},
      {"NOMOR     : " + trim(memo.number), "C"},
      {"TANGGAL   : " + DTOC(memo.date), "C"},
      {"DRIVER    : " + trim(memo.sopir) + "- " + driverName, "C"},
      {"NO. MOBIL : " + trim(memo.armada) + " " + trim(memo.jamPergi), "C"},
      {rule, "C"},
      {"NO. NO. SJ          TG. SJ     NAMA TOKO                 KOTA            TG. KIRIM          BOX  PAK    PCS",
       "C"},
      {rule, "C"}};
  reports::PagedReport pages(sink, head, perPage);
  pages.start();
  const std::vector<Goods> goods = goodsOf(memo);
  DriverSums total;
  int n = 0;
  // The recapitulation follows the memo's line order rather than the goods order, and it skips
  // lines without an invoice.
  for (const auto& l : memo.lines) {
    if (trim(l.invoice).empty()) continue;
    DriverSums s;
    // Every goods row of this note is summed. A note without ledger rows therefore shows zeros.
    for (const auto& g : goods)
      if (g.note == trim(l.invoice)) s.add(g);
    total.boxes += s.boxes;
    total.packs += s.packs;
    total.pieces += s.pieces;
    const Relation r = relationOf(l.relasi);
    pages.breakIfFull();
    // The delivery date is followed by its day name, uppercased and padded to seven places.
    pages.line(TRANSFORM(double(++n), "999") + " " + pad(l.invoice, 15) + " " + DTOC(l.sjDate) + " " + pad(r.name, 25) +
               " " + pad(r.city, 15) + " " + DTOC(l.tgKirim) + "/" + pad(base::upper(base::HARINYA(l.tgKirim)), 7) +
               TRANSFORM(s.boxes, " 9999") + TRANSFORM(s.packs, " 9999") + TRANSFORM(s.pieces, " 999999"));
  }
  pages.line(rule, "C", false);
  pages.line(std::string(83, ' ') + "TOTAL :" + TRANSFORM(total.boxes, " 9999") + TRANSFORM(total.packs, " 9999") +
                 TRANSFORM(total.pieces, " 999999"),
             "C", false);
  pages.line("", "C", false);
  // The signature block closes the last page: the giver on the left and the receiver from column
  // 70.
  pages.line(pad("    Yang Menyerahkan", 70) + "Penerima", "C", false);
  pages.line("", "C", false);
  pages.line("", "C", false);
  pages.line(pad("  (                  )", 70) + "(                  )", "C", false);
  pages.finish();
}

}  // namespace

// These widths match the rule lengths: 107 for the recapitulation and 85 for the two goods lists.
int driverListWidth(char kind) { return kind == 'R' ? 107 : 85; }

void driverList(char kind, const Memo& memo, int perPage, reports::PageSink& sink) {
  // A page length below one is raised to one.
  perPage = std::max(1, perPage);
  // Any kind other than 'D' or 'S' prints the recapitulation.
  if (kind == 'D') byItem(memo, perPage, sink);
  else if (kind == 'S') byNote(memo, perPage, sink);
  else recap(memo, perPage, sink);
}

}  // namespace bjadi::dispatch
