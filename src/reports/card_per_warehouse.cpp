/*
 * Builds the per-warehouse stock card. perWarehouseCard walks the items of the request's range and
 * visits the item's Stock rows: the chosen warehouse's, or every warehouse's. For each row it
 * calls listWarehouse, with that row's stored quantity in listed units as the master figure.
 * listWarehouse takes an opening balance from the ledger rows before the start date. It then lists
 * the ledger rows from the start date with a running balance, followed by the unprinted drafts and
 * open imaginary notes, which only lower it. Each line goes to the CardOutput, which owns layout
 * and page breaks.
 */
#include <cmath>

#include "reports/card_rules.h"
#include "reports/card_sources.h"
#include "reports/card_walks.h"
#include "reports/ledger_walk.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Figures of one block. balance starts at the opening balance; debit and credit gather only what
// is listed after it, so the opening amount is never part of them.
struct Totals {
  double balance = 0, debit = 0, credit = 0;
};

// The ledger rows of one item and warehouse.
void listWarehouse(const CardRequest& request, const store::ExcludedKinds& excluded, dbf::Area& item,
                   const std::string& gudang, double master, CardOutput& out) {
  auto& db = store::db();
  dbf::Area& kartu = *db.find("Kartu");
  const std::string kode = item.str("KODE");
  const double d = unitDivisor(item, request.cartons);
  const std::string key = kodeKey(kode) + gudangKey(gudang);
  const std::string startKey = request.start.dtos();
  Totals t;

  // Rows before the start date make the opening balance.
  if (!request.start.empty())
    t.balance = base::DIV(netMovement(kartu, kode, gudang, {}, dayBefore(request.start), excluded), d);
  kartu.seek(key + startKey, true);
  auto sameWarehouse = [&] { return !kartu.eof() && kartu.currentKey().substr(0, key.size()) == key; };
  const bool hasRows = sameWarehouse();

  // Notes are gathered first: a block with notes only still gets its heading.
  std::vector<CardEntry> drafts, imaginary;
  const bool anyDraft =
      forEachUnprintedDraft(kode, gudang, d, [&](const CardEntry& e) { drafts.push_back(e); });
  if (out.listsImaginaryNotes())
    forEachOpenImaginary(kode, gudang, d, [&](const CardEntry& e) { imaginary.push_back(e); });

  // A block gets its heading when there is anything to show: a nonzero stored quantity, ledger
  // rows from the start date, or notes to list.
  if (master != 0 || hasRows || !drafts.empty() || !imaginary.empty()) {
    out.breakIfFull();
    out.blockHeading(base::rtrim(kode), base::rtrim(item.str("NAMA")), gudangKey(gudang), t.balance);
  }
  if (hasRows) {
    for (; sameWarehouse(); kartu.skip()) {
      out.breakIfFull();
      if (excluded.contains(kartu.str("FORM")) || !formPasses(kartu.str("FORM"), request.form)) continue;
      const CardEntry e = ledgerEntry(kartu, d);
      // A cancelled row is shown but leaves the balance and both totals unchanged.
      if (kartu.logical("BATAL")) {
        out.cancelledRow(e, t.balance);
        continue;
      }
      t.balance += e.masuk - e.keluar;
      t.debit += e.masuk;
      t.credit += e.keluar;
      out.row(e, t.balance);
    }
  }
  if (!drafts.empty()) out.notesStart();
  for (const auto& e : drafts) {
    t.balance -= e.keluar;
    t.credit += e.keluar;
    out.draftNote(e, t.balance);
  }
  // The heading before the imaginary notes is printed only when the item and warehouse have no
  // draft line at all, counting skipped ones. When drafts exist, the earlier heading covers both
  // lists.
  if (!imaginary.empty() && !anyDraft) out.notesStart();
  for (const auto& e : imaginary) {
    t.balance -= e.keluar;
    t.credit += e.keluar;
    out.imaginaryNote(e, gudangKey(gudang), t.balance);
  }
  // The closing line is left out only when master, both totals and the balance are all zero. For
  // example, master 5 with no rows still prints it, with 0 debit, 0 credit and the opening
  // balance.
  if (std::fabs(master) + std::fabs(t.debit) + std::fabs(t.credit) + std::fabs(t.balance) != 0)
    out.closing(master, t.debit, t.credit, t.balance);
}

}  // namespace

void perWarehouseCard(const CardRequest& request, CardOutput& out) {
  auto& db = store::db();
  const store::ExcludedKinds excluded = excludedKinds();
  dbf::Area& stock = *db.find("Stock");
  out.begin();
  forEachItem(request, [&](dbf::Area& item) {
    // With all warehouses the key is the item code alone, so the loop visits every Stock row of
    // the item. Otherwise only the row of the chosen warehouse matches.
    const std::string key = kodeKey(item.str("KODE")) + (request.allWarehouses ? "" : gudangKey(request.gudang));
    const double d = unitDivisor(item, request.cartons);
    for (stock.seek(key); !stock.eof() && stock.currentKey().substr(0, key.size()) == key; stock.skip())
      listWarehouse(request, excluded, item, stock.str("GUDANG"), base::DIV(stock.num("JUMLAH"), d), out);
  });
  out.finish();
}

}  // namespace bjadi::reports
