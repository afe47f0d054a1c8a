/*
 * Builds the dispatch forms from "Invoice", "Kartu", "MASTBRJ" and "Relasi", reading them only.
 * The helpers look up item names and addressees and walk the ledger rows of a form and number
 * inside KeepCurrentArea and UseOrder scopes. handoverProof turns the current Invoice record and
 * its rows into a FormPage. reprintRun steps through Invoice and repositions it after each proof.
 * groupRecap sums a group's rows per item and warehouse, while groupBySj lists them per delivery
 * note with subtotals; both write pages directly to a sink.
 */
#include "dispatch/combined_forms.h"

#include <algorithm>

#include "base/dates.h"
#include "base/value.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::DTOC;
using base::pad;
using base::TRANSFORM;
using base::trim;
using reports::fit;
using store::padToField;
using store::seekLive;

namespace {

std::string blanks(size_t n) { return std::string(n, ' '); }

// The item's name as the forms show it (their headings give it 20 places).
std::string itemName(const std::string& kode) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& m = store::db().select("MASTBRJ");
  store::UseOrder order(m, "KODE");
  // A code with no live master record gives twenty blanks, so the columns that follow stay
  // aligned.
  return fit(seekLive(m, padToField(m, "KODE", trim(kode))) ? m.str("NAMA") : std::string(), 20);
}

struct Addressee {
  std::string name, address, address2, city;
};
Addressee addresseeOf(const std::string& code) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& r = store::db().select("Relasi");
  store::UseOrder order(r, "RELASI");
  // An unknown relation gives an empty Addressee, so the proof prints its labels with blank name
  // and address.
  if (!seekLive(r, padToField(r, "RELASI", trim(code)))) return {};
  return {r.str("NAMA"), r.str("ALAMAT"), r.str("ALAMAT2"), r.str("KOTA")};
}

// Every live ledger row of form + number, current in "Kartu" while `row` runs.
void eachRow(const std::string& form, const std::string& number, const std::function<void(dbf::Area&)>& row) {
  store::KeepCurrentArea keep(store::db());
  dbf::Area& k = store::db().select("Kartu");
  store::UseOrder order(k, "FORM+INVOICE");
  // Both parts are padded to their field widths so the compound key can be compared whole. An
  // empty number returns before any seek, giving no rows.
  const std::string key = padToField(k, "FORM", trim(form)) + padToField(k, "INVOICE", trim(number));
  if (trim(number).empty()) return;
  // The walk stops at the first key that differs from form+number, so only exact matches are
  // visited; deleted rows in between are skipped.
  for (bool ok = seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1))
    if (!k.deleted()) row(k);
}

struct Totals {
  double box = 0, pak = 0, pcs = 0, qty = 0;
  void add(double b, double p, double c, double q) {
    box += b;
    pak += p;
    pcs += c;
    qty += q;
  }
  std::string text() const {
    return TRANSFORM(box, " 99,999") + TRANSFORM(pak, " 99,999") + TRANSFORM(pcs, " 99,999") +
           TRANSFORM(qty, " 99,999,999");
  }
};

std::vector<std::string> filledSlots(const CombinedGroup& g) {
  std::vector<std::string> out;
  for (const auto& s : g.slots)
    if (!trim(s).empty()) out.push_back(trim(s));
  return out;
}

}  // namespace

FormPage handoverProof() {
  dbf::Area& inv = store::db().select("Invoice");
  const std::string form = inv.str("FORM"), number = inv.str("INVOICE");
  const Addressee rel = addresseeOf(inv.str("RELASI"));
  FormPage page;
  auto put = [&](const std::string& t) { page.lines.push_back({t, "NS"}); };
  const std::string dated = "Tanggal   : " + DTOC(inv.date("TANGGAL")) + blanks(22) + "Keterangan : " + inv.str("KTR1");
  page.width = int(dated.size());
  const std::string rule(94, '-');
  put("");
  put("BUKTI PENYERAHAN BARANG");
  put("");
  put("Kepada Yth. " + rel.name);
  put(blanks(12) + trim(rel.address) + " " + trim(rel.address2));
  put(blanks(12) + rel.city);
  put(blanks(12));
  put("Kode Form : " + form + blanks(28) + "Tg. Input : " + DTOC(inv.date("AUDIT")));
  put("Nomor     : " + number + blanks(14) + "Operator : " + inv.str("OPERATOR"));
  put(dated);
  put(blanks(57) + inv.str("KTR2"));
  put(rule);
  put("NO. Kode Brg   Gdng Nama Brg            Quantity   Box   Pak     Pcs      Harga          Nilai");
  put(rule);
  double boxes = 0, packs = 0, pieces = 0;
  int n = 0;
  eachRow(form, number, [&](dbf::Area& k) {
    // The quantity is KELUAR when nonzero and MASUK otherwise, so an incoming document shows the
    // amount received.
    const double q = k.num("KELUAR") != 0 ? k.num("KELUAR") : k.num("MASUK");
    double dos = 0, pak = 0;
    {
      store::KeepCurrentArea keep(store::db());
      dbf::Area& m = store::db().select("MASTBRJ");
      store::UseOrder order(m, "KODE");
      if (seekLive(m, padToField(m, "KODE", trim(k.str("KODE"))))) {
        dos = m.num("DOS");
        pak = m.num("PAK");
      }
    }
    // A DOS or PAK of 0 divides to 0.
    const double b = dos != 0 ? double(long(q / dos)) : 0;
    const double p = pak != 0 ? double(long((q - b * dos) / pak)) : 0;
    const double c = q - (b * dos + p * pak);
    boxes += b;
    packs += p;
    pieces += c;
    // The price and value columns are always printed as zero.
    put(TRANSFORM(double(++n), "999") + " " + k.str("KODE") + " " + k.str("GUDANG") + " " + itemName(k.str("KODE")) +
        TRANSFORM(q, " 9999999") + TRANSFORM(b, " 99999") + TRANSFORM(p, " 99999") + TRANSFORM(c, " 9999999") +
        TRANSFORM(0.0, " 999,999.99") + TRANSFORM(0.0, " 999,999,999.99"));
  });
  put("");
  put(rule);
  put(blanks(41) + "JUMLAH " + TRANSFORM(boxes, " 99999") + TRANSFORM(packs, " 99999") + TRANSFORM(pieces, " 9999999") +
      TRANSFORM(0.0, "            999,999,999.99"));
  put("");
  put(" Penerima Barang   Pengantar   Satpam/Checkers   Kepala Gudang    Disiapkan");
  for (int i = 0; i < 4; ++i) put("");
  put("(               ) (         ) (               ) (             )  (         )");
  return page;
}

int reprintRun(const std::string& form, const std::string& from, const std::string& to,
               const std::function<void(const FormPage&)>& each) {
  dbf::Area& inv = store::db().select("Invoice");
  store::UseOrder order(inv, "FORM+INVOICE");
  const std::string f = padToField(inv, "FORM", trim(form));
  const std::string last = padToField(inv, "INVOICE", trim(to));
  int handed = 0;
  for (inv.seek(f + padToField(inv, "INVOICE", trim(from)), true); !inv.eof(); inv.skip(1)) {
    if (inv.deleted()) continue;
    // Numbers are compared as padded text against `to`, so the run ends at the first live record
    // of another form or past `to` in text order.
    if (inv.str("FORM") != f || inv.str("INVOICE") > last) break;
    if (!inv.logical("CETAK")) break;  // never printed: the run ends here
    const uint32_t rec = inv.recno();
    each(handoverProof());
    ++handed;
    // The proof's lookups select and move through other areas. Invoice is therefore selected again
    // and put back on the saved record before the skip moves on.
    store::db().select("Invoice").go(rec);
  }
  return handed;
}

void groupRecap(const CombinedGroup& group, reports::PageSink& sink, const std::function<void()>& tick) {
  struct Item {
    std::string kode, name, gudang;
    Totals t;
  };
  std::vector<Item> items;
  std::string sj = "SJ : ";
  for (const std::string& note : filledSlots(group)) {
    sj += note + ", ";
    eachRow(group.form, note, [&](dbf::Area& k) {
      if (tick) tick();
      const std::string kode = k.str("KODE"), gudang = k.str("GUDANG");
      auto it = std::find_if(items.begin(), items.end(),
                             [&](const Item& i) { return i.kode == kode && i.gudang == gudang; });
      // Items keep first-seen order and are found by a linear search on the code and warehouse
      // pair. One code in two warehouses gives two items.
      if (it == items.end()) it = items.insert(items.end(), {kode, itemName(kode), gudang, {}});
      it->t.add(k.num("I_BOX"), k.num("I_PAK"), k.num("I_PCS"), k.num("KELUAR"));
    });
  }
  if (items.empty()) return;
  // The note list is cut into at most three 60-character pieces, with continuation lines indented
  // five. Anything beyond 180 characters stays in the third piece, and the trailing ", " is kept.
  std::vector<std::string> sjLines = {sj.substr(0, 60)};
  if (sj.size() > 60) sjLines.push_back(blanks(5) + sj.substr(60, 60));
  if (sj.size() > 120) sjLines.push_back(blanks(5) + sj.substr(120));
  const std::string rule(kRecapWidth, '=');
  Totals total;
  int page = 0;
  for (size_t i = 0; i < items.size();) {
    // A refused page ends the whole recap. The total is a running one, so each page's last line
    // shows the sum through that page.
    if (!sink.beginPage(++page)) return;
    for (const auto& l : sjLines) sink.write({l, "N"});
    sink.write({rule, "NS"});
    sink.write({"NO. KODE       NAMA                    BOX    PAK    PCS   QUANTITY GDNG", "NS"});
    sink.write({rule, "NS"});
    // Fifty items go to a page, and the numbering i + 1 continues across pages.
    for (int n = 0; n < 50 && i < items.size(); ++n, ++i) {
      const Item& it = items[i];
      total.add(it.t.box, it.t.pak, it.t.pcs, it.t.qty);
      sink.write({TRANSFORM(double(i + 1), "999") + " " + it.kode + " " + it.name + it.t.text() + " " + it.gudang, "N"});
    }
    sink.write({rule, "N"});
    sink.write({blanks(4) + blanks(10) + " " + blanks(20) + total.text(), "N"});
    sink.endPage();
  }
}

void groupBySj(const CombinedGroup& group, int perPage, reports::PageSink& sink, const std::function<void()>& tick) {
  // perPage is floored at 1, so a zero or negative entry still puts at least one body line on a
  // page.
  perPage = std::max(1, perPage);
  int page = 0, body = 0;
  bool open = false;
  auto heading = [&] {
    // When the sink refuses a page, open is false and put drops lines, but counting goes on. A
    // later break will try to begin a new page again.
    open = sink.beginPage(++page);
    if (!open) return;
    sink.write({"DAFTAR SJ", "SS"});
    sink.write({std::string(93, '='), "SS"});
    sink.write({"NO. SURATJALAN           KODE       NAMA                    BOX    PAK    PCS   QUANTITY GDNG", "SS"});
    sink.write({std::string(94, '='), "SS"});
    body = 0;
  };
  auto put = [&](const std::string& text, const char* detek) {
    if (open) sink.write({text, detek});
  };
  // The page is full: what follows begins a new one.
  auto breakIfFull = [&] {
    // body counts the lines since the heading. With perPage 50, the 50th body line ends the page
    // and the next line starts under a fresh heading.
    if (body < perPage) return;
    if (open) sink.endPage();
    heading();
  };
  heading();
  Totals grand;
  for (const std::string& note : filledSlots(group)) {
    // A note whose document cannot be found is skipped entirely: it gets no rows and no subtotal.
    if (!seekDocument(group.form, note)) continue;
    Totals sub;
    int n = 0;
    eachRow(group.form, note, [&](dbf::Area& k) {
      if (tick) tick();
      Totals row;
      row.add(k.num("I_BOX"), k.num("I_PAK"), k.num("I_PCS"), k.num("KELUAR"));
      sub.add(row.box, row.pak, row.pcs, row.qty);
      put(TRANSFORM(double(++n), "999") + " " + pad(note, 20) + " " + k.str("KODE") + " " + itemName(k.str("KODE")) +
              row.text() + " " + k.str("GUDANG"),
          "S");
      ++body;
      breakIfFull();
    });
    if (n == 0) continue;
    grand.add(sub.box, sub.pak, sub.pcs, sub.qty);
    put(blanks(25) + "    Jumlah" + " " + pad(note, 20) + sub.text(), "Sy");
    put("", "S");
    // The subtotal and the blank line after it count as two body lines toward the page limit.
    body += 2;
    breakIfFull();
  }
  // The closing rule and total are written without a break check, so the last page can run two
  // lines past perPage.
  put(std::string(93, '='), "S");
  put(blanks(25) + blanks(10) + " " + "TOTAL               " + grand.text(), "Nb");
  if (open) sink.endPage();
}

}  // namespace bjadi::dispatch
