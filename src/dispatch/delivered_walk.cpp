// The walks of the lists of what was delivered: the notes, their goods, and
// a driver's realised receipts.
#include <algorithm>
#include <map>
#include <set>

#include "base/value.h"
#include "dispatch/memo_chain.h"
#include "dispatch/note_stages.h"
#include "dispatch/tracking_lists.h"
#include "entry/item_facts.h"
#include "entry/stock_rules.h"
#include "output/progress.h"
#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {

using base::trim;
using store::padToField;
using store::seekLive;

namespace {

// Every live admin memo line delivered (by its TG_KIRIM) in the period, in that order.
template <class Visit>
void adminLinesDelivered(const Date& from, const Date& to, Visit visit) {
  // The caller's current area is kept because the walk selects MEMADM2.
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& l = db.select("MEMADM2");
  store::UseOrder order(l, "DTOS(TG_KIRIM)");
  const std::string last = to.dtos();
  // The seek is soft, so the walk starts at the first line on or after `from` and stops past `to`.
  // Deleted lines and lines without a TG_KIRIM are skipped.
  for (l.seek(from.dtos(), true); !l.eof() && l.currentKey() <= last; l.skip(1)) {
    if (l.deleted() || l.date("TG_KIRIM").empty()) continue;
    const std::string note = trim(l.str("INVOICE"));
    output::PROGRESS(24, 0, note);
    visit(l, note);
  }
}

}  // namespace

std::vector<DeliveredNote> deliveredNotes(const DeliveredRequest& request) {
  const std::string relasi = trim(request.relasi);
  std::vector<DeliveredNote> notes;
  adminLinesDelivered(request.from, request.to, [&](dbf::Area& l, const std::string& note) {
    // Only lines marked TERKIRIM are listed.
    if (!l.logical("TERKIRIM")) return;
    const auto doc = noteDocument(note);
    // The relasi filter is a prefix match, so an empty one admits every note. A note without a
    // document is dropped.
    if (!doc || !doc->relasi.starts_with(relasi)) return;
    DeliveredNote d;
    d.number = note;
    d.date = doc->date;
    // Documents whose form begins with "KNVS" show "KANVAS" and the sales code instead of a
    // relation name.
    d.name = doc->form.rfind("KNVS", 0) == 0 ? "KANVAS " + base::pad(doc->sales, 4) + std::string(19, ' ')
                                             : trim(relationOf(doc->relasi).name).substr(0, 30);
    d.boxes = l.num("CARTON");
    d.delivered = l.date("TG_KIRIM");
    d.notes = trim(l.str("NOTES")).substr(0, 30);
    notes.push_back(std::move(d));
  });
  // The sort is stable, so notes with the same document date keep their delivery-date order from
  // the walk.
  std::stable_sort(notes.begin(), notes.end(),
                   [](const DeliveredNote& a, const DeliveredNote& b) { return a.date < b.date; });
  return notes;
}

std::vector<GoodsLine> returnedGoods(const ReturnedGoodsRequest& request) {
  dbf::Session& db = store::db();
  store::KeepCurrentArea keep(db);
  dbf::Area& h = db.select("MEMGDG1");
  dbf::Area& l = db.select("MEMGDG2");
  dbf::Area& k = db.select("Kartu");
  store::UseOrder byDate(h, "DTOS(TANGGAL)");
  store::UseOrder byNumber(l, "KDCB+NOMOR");
  store::UseOrder byNote(k, "FORM+INVOICE");
  const std::string kdcb = trim(request.kdcb), last = request.to.dtos();
  std::map<std::pair<std::string, std::string>, double> sums;  // by code, then warehouse
  std::set<std::string> seen;  // a note counts once, whatever memos hold it
  for (h.seek(request.from.dtos(), true); !h.eof() && h.currentKey() <= last; h.skip(1)) {
    // A header counts when it is live, dated in the period, and its KDCB begins with the requested
    // one; an empty KDCB admits all.
    if (h.deleted() || !h.str("KDCB").starts_with(kdcb)) continue;
    const std::string key = h.str("KDCB") + h.str("NOMOR");
    for (bool ok = seekLive(l, key); ok && !l.eof() && l.currentKey() == key; l.skip(1)) {
      const std::string note = trim(l.str("INVOICE"));
      // A note counts only once, even when several memos hold it. Deleted or blank lines are
      // skipped before they can mark a note as seen.
      if (l.deleted() || note.empty() || !seen.insert(note).second) continue;
      output::PROGRESS(24, 0, note);
      const auto doc = noteDocument(note);
      if (!doc) continue;
      const std::string rows = padToField(k, "FORM", doc->form) + padToField(k, "INVOICE", note);
      for (bool found = seekLive(k, rows); found && !k.eof() && k.currentKey() == rows; k.skip(1))
        if (!k.deleted() && !trim(k.str("KODE")).empty()) sums[{trim(k.str("KODE")), trim(k.str("GUDANG"))}] += k.num("KELUAR");
    }
  }
  std::vector<GoodsLine> goods;
  // The map is ordered, so the goods come out by code and then by warehouse.
  for (const auto& [key, qty] : sums) {
    const entry::ItemFacts item = entry::itemFacts(key.first);
    // The summed quantity is split into boxes, packs and pieces by the item's dos and pak.
    const entry::Split s = entry::splitOf(qty, item.dos, item.pak);
    goods.push_back({key.first, item.name, key.second, s.boxes, s.packs, s.pieces, 0});
  }
  return goods;
}

std::vector<ReceiptLine> receiptLines(const ReceiptRequest& request) {
  const std::string driver = trim(request.driver);
  std::vector<ReceiptLine> lines;
  adminLinesDelivered(request.from, request.to, [&](dbf::Area& l, const std::string& note) {
    const auto memo = driverOf(note);
    // Only notes whose driver memo names this driver and is dated within the period are kept. Both
    // delivered and undelivered lines are kept, and terkirim tells them apart.
    if (!memo || memo->sopir != driver || memo->tgKirim < request.from || memo->tgKirim > request.to) return;
    const auto doc = noteDocument(note);
    ReceiptLine r;
    r.number = note;
    r.delivered = l.date("TG_KIRIM");
    // Without a document, the city, the name and the date stay blank.
    if (doc) {
      const Relation rel = relationOf(doc->relasi);
      r.city = trim(rel.city).substr(0, 12);
      r.name = trim(rel.name).substr(0, 25);
      r.date = doc->date;
    }
    r.terkirim = l.logical("TERKIRIM");
    r.boxes = l.num("CARTON");
    lines.push_back(std::move(r));
  });
  return lines;
}

}  // namespace bjadi::dispatch
