/*
 * Lists the global stock card: for each item the request selects, its ledger rows over every
 * warehouse from the start date, after an opening balance built from earlier rows, with a running
 * balance, notes for unprinted drafts and a closing line against the stored stock. globalCard
 * walks the items and hands each to listItem, which reads the Kartu rows from the item's first row
 * by padded code and treats that item's rows as lying together in date order. All layout goes
 * through the CardOutput, begun before the first item and finished after the last.
 */
#include "reports/card_rules.h"
#include "reports/card_sources.h"
#include "reports/card_walks.h"
#include "reports/ledger_walk.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

double storedTotal(const std::string& kode) {
  dbf::Area& stock = *store::db().find("Stock");
  const std::string key = kodeKey(kode);
  double total = 0;
  // Sums the stored quantity over every warehouse row of the item.
  for (stock.seek(key); !stock.eof() && stock.str("KODE") == key; stock.skip()) total += stock.num("JUMLAH");
  return total;
}

std::string headerText(const std::string& form, const std::string& invoice) {
  dbf::Area& invo = *store::db().find("invo");
  // Blank " " when the document has no header.
  if (!invo.seek(fit(form, 5) + fit(invoice, 20))) return " ";
  return invo.str("KTR1") + " " + invo.str("KTR2");
}

void listItem(const CardRequest& request, const store::ExcludedKinds& excluded, dbf::Area& item,
              CardOutput& out) {
  dbf::Area& kartu = *store::db().find("Kartu");
  const std::string kode = item.str("KODE");
  const std::string key = kodeKey(kode);
  kartu.seek(key);
  auto sameItem = [&] { return !kartu.eof() && kartu.str("KODE") == key; };
  // Such an item gets neither block nor closing line.
  if (!sameItem()) return;  // items without ledger rows are not listed

  const double d = unitDivisor(item, request.cartons);
  const std::string startKey = request.start.dtos();
  double balance = 0, debit = 0, credit = 0;
  bool hasOpening = false, headed = false, anyRow = false;
  auto heading = [&] {
    if (headed) return;
    out.breakIfFull();
    out.blockHeading(base::rtrim(kode), base::rtrim(item.str("NAMA")), "", balance);
    headed = true;
  };

  for (; sameItem() && kartu.str("TANGGAL") < startKey; kartu.skip()) {
    if (!countsInReports(kartu, excluded)) continue;
    // Divided per row, e.g. MASUK 24 with a divisor of 12 adds 2 to the opening.
    balance += base::DIV(kartu.num("MASUK") - kartu.num("KELUAR"), d);
    hasOpening = true;
  }
  // Without an opening balance the heading waits for the first listed row.
  if (hasOpening) heading();
  for (; sameItem(); kartu.skip()) {
    anyRow = true;
    out.breakIfFull();
    // Filtered rows still mark the item as having rows, so it gets notes and a closing line.
    if (excluded.contains(kartu.str("FORM")) || !formPasses(kartu.str("FORM"), request.form)) continue;
    heading();
    CardEntry e = ledgerEntry(kartu, d);
    e.headerText = headerText(e.form, e.invoice);
    // Cancelled rows are shown but leave the balance and the totals untouched.
    if (kartu.logical("BATAL")) {
      out.cancelledRow(e, balance);
      continue;
    }
    balance += e.masuk - e.keluar;
    debit += e.masuk;
    credit += e.keluar;
    out.row(e, balance);
  }
  // Makes sure every item with rows has a block for its closing line, even when all rows were
  // filtered out.
  heading();
  // False only when every row is dated before the start and none counts in reports; the notes are
  // then skipped.
  if (hasOpening || anyRow) {
    out.notesStart();
    forEachUnprintedDraft(kode, "", d, [&](const CardEntry& e) {
      // An unprinted draft lowers the balance and adds to credit as if booked.
      balance -= e.keluar;
      credit += e.keluar;
      out.draftNote(e, balance);
    });
    out.notesEnd(debit, credit, balance);
  }
  out.closing(base::DIV(storedTotal(kode), d), debit, credit, balance);
}

}  // namespace

void globalCard(const CardRequest& request, CardOutput& out) {
  const store::ExcludedKinds excluded = excludedKinds();
  out.begin();
  forEachItem(request, [&](dbf::Area& item) { listItem(request, excluded, item, out); });
  out.finish();
}

}  // namespace bjadi::reports
