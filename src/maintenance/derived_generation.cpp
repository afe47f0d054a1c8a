/*
 * Recomputes stored figures from other tables. Each routine first collects what it needs under one
 * index order, then walks the target records and writes each one under its own record lock. Order
 * deliveries sum ledger issues per order and item. Damaged-goods issues copy work-in-process
 * debits into unfilled ledger rows. Customer blocks copy a block value into the customer table.
 * Each routine returns a count of the records it wrote.
 */
#include "maintenance/derived_generation.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/value.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "store/stock/ledger_figures.h"

namespace bjadi::maintenance {

namespace {

using store::padToField;
using store::UseOrder;

// Every record of the area whose key in the order begins with `key`.
template <typename F>
void eachWithKey(dbf::Area& area, const std::string& key, F&& visit) {
  // Stops at the first record whose key no longer starts with the prefix; a failed seek visits
  // nothing.
  for (bool ok = area.seek(key); ok && !area.eof() && area.currentKey().rfind(key, 0) == 0; area.skip()) visit(area);
}

}  // namespace

std::size_t generateOrderDeliveries() {
  dbf::Session& db = store::db();
  std::map<std::pair<std::string, std::string>, double> delivered;  // order, item
  std::vector<std::pair<std::string, std::string>> notes;           // number, order
  dbf::Area& heads = db.select("Invoice");
  {
    UseOrder order(heads, "FORM+INVOICE");
    eachWithKey(heads, "JUAL+", [&](dbf::Area& h) {
      // Only sales headers with an order number in NOMOR are delivery notes; each one's INVOICE
      // key is paired with its trimmed order number.
      if (!base::trim(h.str("NOMOR")).empty()) notes.emplace_back(h.str("INVOICE"), base::trim(h.str("NOMOR")));
    });
  }
  dbf::Area& kartu = db.select("Kartu");
  {
    UseOrder order(kartu, "FORM+INVOICE");
    for (const auto& [number, orderNo] : notes)
      eachWithKey(kartu, "JUAL+" + padToField(kartu, "INVOICE", number),
                  [&](dbf::Area& r) { delivered[{orderNo, base::trim(r.str("KODE"))}] += r.num("KELUAR"); });
  }
  std::size_t changed = 0;
  std::set<std::pair<std::string, std::string>> seen;
  dbf::Area& lines = db.select("ORDER");
  for (lines.goTop(); !lines.eof(); lines.skip()) {
    const std::pair<std::string, std::string> key{base::trim(lines.str("NOMOR")), base::trim(lines.str("KODE"))};
    const auto it = delivered.find(key);
    // Only the first line of an order/item pair gets the total; a repeated pair gets 0, so a
    // delivery is not counted twice.
    const double kirim = seen.insert(key).second && it != delivered.end() ? it->second : 0;
    store::lockFresh(lines);
    // An unchanged line is unlocked without a write and is not counted.
    if (lines.num("KIRIM") != kirim) {
      lines.replace("KIRIM", kirim);
      ++changed;
    }
    lines.unlock();
  }
  return changed;
}

std::size_t generateDamagedIssues() {
  dbf::Session& db = store::db();
  const std::string form(store::DAMAGED_GOODS_FORM);
  std::vector<uint32_t> open;  // headers of notes not yet realised
  dbf::Area& heads = db.select("Invoice");
  {
    UseOrder order(heads, "FORM+INVOICE");
    eachWithKey(heads, form, [&](dbf::Area& h) {
      // Notes with an empty NOMOR are the unrealised ones; their record numbers are kept so each
      // header can be revisited after other areas move.
      if (base::trim(h.str("NOMOR")).empty()) open.push_back(h.recno());
    });
  }
  std::size_t filled = 0;
  for (uint32_t headerRecord : open) {
    heads.go(headerRecord);
    const std::string invoice = heads.str("INVOICE");
    struct Issue {
      std::string urut;
      double debet;
    };
    std::vector<Issue> issues;
    dbf::Area& kwip = db.select("KWIP");
    {
      UseOrder order(kwip, "FORM+NOMOR");
      eachWithKey(kwip, "MTAGJ" + padToField(kwip, "NOMOR", base::trim(invoice.substr(0, 10))), [&](dbf::Area& k) {
        // The prefix match also takes longer numbers that begin with the note's number, so the
        // exact number is compared again.
        if (base::trim(k.str("NOMOR")) != base::trim(invoice.substr(0, 10))) return;
        char urut[8];
        // URUT is rebuilt as a right-aligned 3-character number to match the ledger key, e.g. "7"
        // becomes "  7".
        std::snprintf(urut, sizeof urut, "%3d", std::atoi(base::trim(k.str("URUT")).c_str()));
        issues.push_back({urut, k.num("DEBET")});
      });
    }
    bool any = false;
    dbf::Area& kartu = db.select("Kartu");
    UseOrder order(kartu, "FORM+INVOICE+URUTAN");
    for (const Issue& issue : issues) {
      if (!store::seekLive(kartu, form + padToField(kartu, "INVOICE", invoice) + issue.urut)) continue;
      store::lockFresh(kartu);
      // Rows that already carry a KELUAR are left alone, so a rerun fills nothing twice.
      if (kartu.num("KELUAR") == 0) {
        kartu.replace("KELUAR", issue.debet);
        any = true;
        ++filled;
      }
      kartu.unlock();
    }
    if (any) {
      heads.go(headerRecord);
      store::lockFresh(heads);
      heads.replace("NOMOR", "SUDAH REALISASI");
      heads.unlock();
    }
  }
  return filled;
}

std::size_t applyCustomerBlocks() {
  dbf::Session& db = store::db();
  std::vector<std::pair<std::string, double>> blocks;
  dbf::Area& list = db.select("DBLOKIR");
  // The whole block list is read before any customer is changed.
  for (list.goTop(); !list.eof(); list.skip()) blocks.emplace_back(list.str("RELASI"), list.num("BLOKIR"));
  std::size_t set = 0;
  dbf::Area& relasi = db.select("Relasi");
  UseOrder order(relasi, "RELASI");
  for (const auto& [code, blokir] : blocks) {
    if (!store::seekLive(relasi, padToField(relasi, "RELASI", code))) continue;
    store::lockFresh(relasi);
    relasi.replace("TEMPO3", blokir);
    relasi.unlock();
    ++set;
  }
  return set;
}

}  // namespace bjadi::maintenance
