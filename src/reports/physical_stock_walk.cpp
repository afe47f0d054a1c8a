/*
 * Computes per item and warehouse stock figures and stock cards from the open "Stock", "Kartu",
 * "MASTBRJ" and "Relasi" tables. walkPairs drives the walk: for each stock row matching the item
 * and warehouse prefixes it feeds counted ledger rows, then unprinted draft lines, to a
 * PairVisitor, flagging each by whether it falls before the from date. Balances sums the columns
 * of a PhysicalRecord, and Card builds card entries under an opening line. physicalStock and
 * physicalCards each reuse one visitor for every pair: the begin callback resets it and the end
 * callback copies it out when it holds anything.
 */
#include "output/progress.h"
#include "reports/card_rules.h"
#include "reports/card_sources.h"
#include "reports/floor_stock_request.h"
#include "reports/ledger_walk.h"
#include "reports/not_shipped.h"
#include "store/access.h"
#include "store/stock/ledger_figures.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// What one item and warehouse holds, as the walk meets it.
class PairVisitor {
 public:
  virtual ~PairVisitor() = default;
  // A counted ledger row (current in "Kartu"); `notShipped` when what it
  // booked out has not left.
  virtual void row(dbf::Area& kartu, bool beforePeriod, bool notShipped) = 0;
  // A line of an unprinted draft delivery note.
  virtual void draft(const CardEntry& line, bool beforePeriod) = 0;
};

// Every stock row of the request (item prefix, warehouse prefix) with ledger
// rows: its ledger rows up to the to date, then its unprinted draft lines.
// `begin` starts a pair and `end` closes it.
void walkPairs(const PhysicalRequest& request, const std::function<PairVisitor&(dbf::Area& stock)>& begin,
               const std::function<void()>& end) {
  auto& db = store::db();
  dbf::Area& stock = *db.find("Stock");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  const std::string prefix = base::trim(request.kode), gudang = base::trim(request.gudang);
  // Ledger TANGGAL text, and each draft's date through dtos, are compared as strings with this
  // text to tell opening rows from rows in the period.
  const std::string first = request.from.dtos();
  // The loop ends at the first code that does not begin with the prefix, so it relies on Stock's
  // open index ordering rows by KODE; an empty prefix compares zero characters and matches every
  // row.
  if (prefix.empty()) stock.goTop(); else stock.seek(prefix, true);
  for (; !stock.eof() && stock.str("KODE").compare(0, prefix.size(), prefix) == 0; stock.skip()) {
    const std::string kode = stock.str("KODE"), wh = stock.str("GUDANG");
    // Warehouses are filtered by prefix inside the loop instead of ending it, because rows of
    // other warehouses lie between matching ones; a blank warehouse matches all.
    if (wh.compare(0, gudang.size(), gudang) != 0) continue;
    output::PROGRESS(24, 0, kode + " " + wh);
    // Pairs without ledger rows are skipped before begin is called, so they get no record or card
    // and their draft lines are ignored too.
    if (!kartu.seek(kodeKey(kode) + gudangKey(wh))) continue;  // a pair without ledger rows
    PairVisitor& visit = begin(stock);
    forEachCountedRow(kartu, kode, wh, {}, request.to, excluded, [&](dbf::Area& k) {
      const bool before = k.str("TANGGAL") < first;
      // Only rows in the period are tested for not-shipped, so rows before the from date never add
      // to the not-shipped column or list.
      visit.row(k, before, !before && bookedOutNotShipped(k, request.branch));
    });
    forEachUnprintedDraft(kode, wh, 1, [&](const CardEntry& e) {
      // Draft lines dated after the to date are dropped; the rest are split at the from date the
      // same way as ledger rows.
      if (e.tanggal.serial() <= request.to.serial()) visit.draft(e, e.tanggal.dtos() < first);
    });
    end();
  }
}

ShipmentItem itemOf(const std::string& kode) {
  dbf::Area& item = *store::db().find("MASTBRJ");
  // An unknown item keeps its code with a blank name and group and 0 cartons per box.
  if (!item.seek(kodeKey(kode))) return {base::rtrim(kode), "", "", 0};
  return {base::rtrim(kode), base::rtrim(item.str("NAMA")), base::rtrim(item.str("GOLONGAN")), item.num("DOS")};
}

// Example: a row before the period with 10 in and 4 out adds 6 to opening and closing; a row in
// the period with 5 in and 2 out adds 5 to debit, 2 to credit and 3 to closing, giving closing 9.
class Balances : public PairVisitor {
 public:
  PhysicalRecord r;
  void row(dbf::Area& k, bool before, bool notShipped) override {
    const double in = k.num("MASUK"), out = store::piecesOutOf(k);
    auto& q = r.q;
    if (before) {
      q[kPhysOpening] += in - out;
    } else {
      q[kPhysDebit] += in;
      q[kPhysCredit] += out;
    }
    q[kPhysClosing] += in - out;
    if (notShipped) q[kPhysNotShipped] += out;
  }
  void draft(const CardEntry& line, bool before) override {
    // A draft counts as pieces out: before the period it lowers the opening, otherwise it adds to
    // credit; closing falls either way.
    if (before) r.q[kPhysOpening] -= line.keluar;
    else r.q[kPhysCredit] += line.keluar;
    r.q[kPhysClosing] -= line.keluar;
  }
};

// The relation's name for a card line: the first 20 characters of NAMA, and
// `tail` after it.
std::string relationText(const std::string& relasi, bool withCity) {
  dbf::Area& rel = *store::db().find("Relasi");
  const bool found = !base::trim(relasi).empty() && rel.seek(relasi);
  const std::string nama = fit(found ? rel.str("NAMA") : std::string(), 20);
  // Without the city the 20-character name is padded by 13 spaces to 33, the width of the
  // "name/city" form (20 + 1 + 12).
  if (!withCity) return nama + std::string(13, ' ');
  return fit(nama + "/" + fit(found ? rel.str("KOTA") : std::string(), 12), 33);
}

class Card : public PairVisitor {
 public:
  PhysicalCard c;
  void row(dbf::Area& k, bool before, bool notShipped) override {
    const double in = k.num("MASUK"), out = store::piecesOutOf(k), d = c.item.dos;
    // The opening entry pushed by physicalCards' begin callback must already be first; rows before
    // the period only change it.
    PhysicalEntry& opening = c.entries.front();
    if (before) {
      opening.debit += in - out;
      opening.cartonDebit += base::DIV(in, d) - base::DIV(out, d);
      return;
    }
    PhysicalEntry e{k.date("TANGGAL"), fit(k.str("INVOICE"), 20), relationText(k.str("RELASI"), false),
                    in, out, base::DIV(in, d), base::DIV(out, d)};
    // The entry is pushed before its text changes, so the card keeps the short name and only the
    // not-shipped copy gets name and city.
    c.entries.push_back(e);
    if (notShipped) {
      e.text = relationText(k.str("RELASI"), true);
      c.notShipped.push_back(e);
    }
  }
  void draft(const CardEntry& line, bool before) override {
    const double d = c.item.dos;
    if (before) {
      c.entries.front().debit -= line.keluar;
      c.entries.front().cartonDebit -= base::DIV(line.keluar, d);
      return;
    }
    // A draft line has no debit: its pieces and cartons go to credit.
    c.entries.push_back({line.tanggal, fit(line.invoice, 20), relationText(line.relasi, false), 0, line.keluar, 0,
                         base::DIV(line.keluar, d)});
  }
};

}  // namespace

PhysicalResult physicalStock(const PhysicalRequest& request) {
  PhysicalResult result;
  Balances pair;
  walkPairs(
      request,
      [&](dbf::Area& stock) -> PairVisitor& {
        // Resetting the record for each pair keeps one pair's sums out of the next.
        pair.r = {itemOf(stock.str("KODE")), base::rtrim(stock.str("GUDANG")), {}};
        return pair;
      },
      [&] {
        auto& q = pair.r.q;
        // Physically here: the computer stock and what was booked out but has not left.
        q[kPhysPhysical] = q[kPhysClosing] + q[kPhysNotShipped];
        double any = 0;
        for (double v : q) any += v;
        // The record is kept when the sum of all its columns is not 0.
        if (any != 0) result.records.push_back(pair.r);
      });
  // Records whose group is not in GOLONG are given the code "LAIN-LAIN " and listed under a last
  // group named "LAIN-LAIN".
  result.groups = groupsWithRest(*store::db().find("GOLONG"), result.records, {"LAIN-LAIN ", "LAIN-LAIN"});
  return result;
}

std::vector<PhysicalCard> physicalCards(const PhysicalRequest& request) {
  std::vector<PhysicalCard> cards;
  Card card;
  walkPairs(
      request,
      [&](dbf::Area& stock) -> PairVisitor& {
        card.c = {itemOf(stock.str("KODE")), base::rtrim(stock.str("GUDANG")), {}, {}};
        // The opening entry is dated the day before the from date, with a blank invoice and "SALDO
        // AWAL"; opening rows and drafts later set its debit.
        card.c.entries.push_back({dayBefore(request.from), std::string(20, ' '), fit("SALDO AWAL", 33), 0, 0, 0, 0});
        return card;
      },
      [&] {
        // A card holding only its opening entry is dropped, whatever that entry's balance.
        if (card.c.entries.size() > 1) cards.push_back(card.c);
      });
  return cards;
}

}  // namespace bjadi::reports
