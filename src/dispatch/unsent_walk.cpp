// The walks of the lists of what has not left the warehouse.
#include <algorithm>
#include <map>

#include "base/value.h"
#include "dispatch/memo_chain.h"
#include "dispatch/note_stages.h"
#include "dispatch/tracking_lists.h"
#include "entry/item_facts.h"
#include "output/progress.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

namespace {

// The ledger rows of the note with their value after the row and header discounts.
std::vector<GoodsLine> ledgerGoods(const std::string& form, const std::string& note, const NoteDocument& doc) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& k = db.select("Kartu");
  // The seek key below is built for this order, FORM then INVOICE, each padded to its field width.
  // Every ledger row of the note therefore compares equal to key.
  store::UseOrder order(k, "FORM+INVOICE");
  // Combines the two header discounts into one factor: discount 10 and discount2 5 give 0.90 ×
  // 0.95 = 0.855.
  const double header = (100 - doc.discount) / 100 * (100 - doc.discount2) / 100;
  const std::string key = padToField(k, "FORM", form) + padToField(k, "INVOICE", note);
  std::vector<GoodsLine> goods;
  // A failed seek gives no goods. Otherwise the walk stops at the first row whose key differs.
  for (bool ok = seekLive(k, key); ok && !k.eof() && k.currentKey() == key; k.skip(1)) {
    if (k.deleted()) continue;
    GoodsLine g;
    g.kode = trim(k.str("KODE"));
    g.name = entry::itemFacts(g.kode).name;
    g.gudang = trim(k.str("GUDANG"));
    g.boxes = k.num("I_BOX");
    g.packs = k.num("I_PAK");
    g.pieces = k.num("I_PCS");
    // Quantity out times price, less both row discounts, then times the header factor. Example:
    // KELUAR 10, HARGA 1000, row discounts 10 and 0, header 0.855 give 10000 × 0.9 × 0.855 = 7695.
    g.value = k.num("KELUAR") * k.num("HARGA") * (100 - k.num("DISCOUNT")) / 100 * (100 - k.num("DISCOUNT2")) / 100 *
              header;
    goods.push_back(std::move(g));
  }
  return goods;
}

}  // namespace

// Walks Invoice in date order from request.from through request.to. It keeps JUAL+ notes of the
// relasi prefix that have no NOMOR_ID, are not cancelled, are dated after the cutoff, still have
// an open receivable and have no return stage line. A blank relasi matches every record.
std::vector<PendingNote> pendingNotes(const PendingRequest& request) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& inv = db.select("Invoice");
  store::UseOrder byDate(inv, "DTOS(TANGGAL)");
  const std::string relasi = trim(request.relasi), last = request.to.dtos();
  const Date cutoff{2020, 7, 31};  // the memoranda began in August 2020
  std::vector<PendingNote> notes;
  for (inv.seek(request.from.dtos(), true); !inv.eof() && inv.currentKey() <= last; inv.skip(1)) {
    if (inv.deleted() || inv.str("FORM") != "JUAL+" || !inv.str("RELASI").starts_with(relasi)) continue;
    if (!trim(inv.str("NOMOR_ID")).empty() || inv.logical("BATAL") || !(inv.date("TANGGAL") > cutoff)) continue;
    const std::string note = trim(inv.str("INVOICE"));
    output::PROGRESS(24, 0, note);
    if (!receivableOpen(note) || stageLine(RETURN, note)) continue;
    PendingNote p;
    p.number = note;
    p.date = inv.date("TANGGAL");
    const std::string code = trim(inv.str("RELASI"));
    p.relation = base::pad(code, 9) + " " + trim(relationOf(code).name).substr(0, 30);
    // With an admin stage, the boxes come from its carton. The status is then the driver's name,
    // the driver's code when no name is found, or MASIH DIGUDANG when there is no driver. Without
    // an admin stage, the boxes are counted from the note.
    if (const auto admin = stageLine(ADMIN, note)) {
      p.status = "MASIH DIGUDANG";
      p.boxes = admin->carton;
      if (const auto driver = driverOf(note)) {
        const std::string name = employeeName(driver->sopir);
        p.status = name.empty() ? driver->sopir : name.substr(0, 20);
        p.driverKey = driver->sopir + "inv";
      }
    } else {
      p.status = "Belum di Memo";
      p.boxes = noteBoxes("JUAL+", note);
    }
    notes.push_back(std::move(p));
  }
  // Notes with no driver keep an empty driverKey and sort first. stable_sort keeps date order
  // within each driver.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const PendingNote& a, const PendingNote& b) { return a.driverKey < b.driverKey; });
  return notes;
}

// Walks the MEMADM2 records whose KDCB starts with the requested one. It keeps notes with no
// driver and no return stage whose document exists, matches the relasi prefix and is dated after
// the cutoff, each with its ledger goods.
std::vector<UnsentNote> unsentNotes(const UnsentRequest& request) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& l = db.select("MEMADM2");
  store::UseOrder order(l, "KDCB+NOMOR");
  const std::string kdcb = trim(request.kdcb), relasi = trim(request.relasi);
  const Date cutoff{2015, 1, 1};
  std::vector<UnsentNote> notes;
  int turn = 0;
  for (l.seek(kdcb, true); !l.eof() && l.str("KDCB").starts_with(kdcb); l.skip(1)) {
    // The spinner steps on every record, deleted or not, cycling through its four characters.
    output::PROGRESS(24, 0, std::string(1, "|/-\\"[turn++ % 4]));
    if (l.deleted()) continue;
    const std::string note = trim(l.str("INVOICE"));
    if (note.empty() || driverOf(note) || stageLine(RETURN, note)) continue;
    const auto doc = noteDocument(note);
    if (!doc || !doc->relasi.starts_with(relasi) || !(doc->date > cutoff)) continue;
    notes.push_back({note, doc->relasi, ledgerGoods(doc->form, note, *doc)});
  }
  return notes;
}

// Sums the goods of all notes into one line per warehouse and code. The map's key order sorts the
// result by warehouse, then code.
std::vector<GoodsLine> unsentGoods(const std::vector<UnsentNote>& notes) {
  std::map<std::pair<std::string, std::string>, GoodsLine> sums;  // by warehouse, then code
  for (const auto& n : notes)
    for (const auto& g : n.goods) {
      GoodsLine& s = sums[{g.gudang, g.kode}];
      // A new entry has an empty kode, so the first line of each key copies its code, name and
      // warehouse before the sums are added.
      if (s.kode.empty()) s = GoodsLine{g.kode, g.name, g.gudang};
      s.boxes += g.boxes;
      s.packs += g.packs;
      s.pieces += g.pieces;
      s.value += g.value;
    }
  std::vector<GoodsLine> out;
  for (auto& [key, g] : sums) out.push_back(std::move(g));
  return out;
}

}  // namespace bjadi::dispatch
