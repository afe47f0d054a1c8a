// The walks of the shipment and return comparisons (JKRCB, RKRCB, RTCB) over
// the centre's tables and the branches' families.
#include <algorithm>
#include <map>

#include "output/progress.h"
#include "reports/branch_documents.h"
#include "reports/branch_shipment_request.h"
#include "reports/card_rules.h"
#include "reports/paged_report.h"
#include "reports/report_tables.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Sums the receipt rows of one item: pieces, value, and in `on` the latest receipt date seen.
struct Receipt {
  double qty = 0, value = 0;
  Date on;
  void add(double q, double v, const Date& d) {
    qty += q;
    value += v;
    // An empty `on` takes the first row's date whatever the serial comparison gives, so the first
    // receipt always sets it.
    if (d.serial() > on.serial() || on.empty()) on = d;
  }
};
using Receipts = std::map<std::string, Receipt>;  // by padded item code

// Needs MASTBRJ open, as openBranchReportTables opens it; an item missing from the master is
// priced 0.
double priceOf(const std::string& kode) {
  dbf::Area& item = *store::db().find("MASTBRJ");
  return item.seek(kodeKey(kode)) ? item.num("HARGA4") : 0;
}

// The rows of a document in a ledger positioned on its first row, each of a
// listed item and not cancelled, valued at the item's price.
bool takeLedgerRows(dbf::Area* ledger, std::string_view form, std::string_view number, Receipts& into) {
  // A null ledger means the branch family is not open or the seek found nothing, so receiptsOf
  // moves on.
  if (!ledger) return false;
  for (; BranchDocuments::onDocument(*ledger, form, number); ledger->skip()) {
    if (ledger->logical("BATAL")) continue;
    const std::string kode = ledger->str("KODE");
    auto it = into.find(kode);
    // Only items already keyed in `into` are taken: shipmentsAgainstReceipts keys every item of
    // the shipment's lines, so rows of other items are ignored.
    if (it == into.end()) continue;
    const double q = ledger->num("MASUK");
    // Valued at the centre's master HARGA4, not at any price on the ledger row.
    it->second.add(q, q * priceOf(kode), ledger->date("TANGGAL"));
  }
  // True even when every row was cancelled or of an unlisted item: the document being present
  // counts as found.
  return true;
}

// The Batam site's receipts against the number, at the receipt's price.
bool takePurchaseReceipts(const std::string& number, Receipts& into) {
  auto& db = store::db();
  dbf::Area& head = *db.find("BPBELI1");
  dbf::Area& lines = *db.find("BPBELI2");
  bool found = false;
  // One number may have several BPB headers; the lines of each are gathered by its NO_BPB.
  for (head.seek(fit(number, 20)); !head.eof() && head.str("NOMOR") == fit(number, 20); head.skip()) {
    // Found as soon as a header exists, even if none of its lines is of a listed item.
    found = true;
    const std::string bpb = head.str("NO_BPB");
    const Date on = head.date("TANGGAL");
    for (lines.seek(bpb); !lines.eof() && lines.str("NO_BPB") == bpb; lines.skip()) {
      auto it = into.find(lines.str("KODE"));
      // Valued at the line's own HARGA and dated by its header.
      if (it != into.end()) it->second.add(lines.num("QUANTITY"), lines.num("QUANTITY") * lines.num("HARGA"), on);
    }
  }
  return found;
}

// What the other side booked of a shipment, first rule that finds rows: the
// centre's own KRCBX rows; for a delivery note the Batam site's receipts;
// then the first branch ledger holding the document or its KRCBX rows.
// False when nothing was found.
bool receiptsOf(const ShipmentDocument& doc, BranchDocuments& branches, std::string_view searched, Receipts& r) {
  dbf::Area& kartu = *store::db().find("Kartu");
  // When the centre's Kartu holds KRCBX rows for the number, they alone count and no branch is
  // searched.
  if (kartu.seek(documentKey("KRCBX", doc.number))) return takeLedgerRows(&kartu, "KRCBX", doc.number, r);
  // With no purchase header for a delivery note the search falls through to the branches.
  if (doc.form == "JUAL+" && takePurchaseReceipts(doc.number, r)) return true;
  for (char b : searched) {
    // Both kinds of rows are taken before the test, so one branch's own rows and its KRCBX rows
    // add up; the first branch in `searched` with either ends the search, e.g. with "JSB..." and
    // rows only in S, B is never looked at.
    const bool own = takeLedgerRows(branches.seek(b, BranchDocuments::kLedgers, doc.form, doc.number), doc.form,
                                    doc.number, r);
    const bool other =
        takeLedgerRows(branches.seek(b, BranchDocuments::kLedgers, "KRCBX", doc.number), "KRCBX", doc.number, r);
    if (own || other) return true;
  }
  return false;
}

// The memorandum of `prefix` (MEMGDG, MEMDRV) whose lines name the number;
// nothing when the report has not opened the memoranda.
void memorandumOf(const std::string& prefix, const std::string& number, std::string& nomor, Date& on) {
  auto& db = store::db();
  dbf::Area* lines = db.find(prefix + "2");
  dbf::Area* head = db.find(prefix + "1");
  // The tables are open only for the shipment journal, so the recap leaves the memorandum fields
  // empty; the first line keyed by the number padded to 20 decides.
  if (!lines || !head || !lines->seek(fit(number, 20))) return;
  nomor = lines->str("NOMOR");
  // The number is kept even when no header matches; the date is then left unset.
  if (head->seek(lines->str("KDCB") + nomor)) on = head->date("TANGGAL");
}

// Walks the centre's headers of the period in date order.
template <class Each>
void forEachHeaderOfPeriod(const Date& from, const Date& to, Each each) {
  dbf::Area& inv = *store::db().find("Invoice");
  // Order 1 is the first index opened for Invoice; the stop test below relies on it running in
  // date order.
  inv.setOrder(1);
  const std::string last = to.dtos();
  // The soft seek lands on the first header dated on or after `from`; the loop ends at the first
  // header past `to`.
  for (inv.seek(from.dtos(), true); !inv.eof() && inv.date("TANGGAL").dtos() <= last; inv.skip()) {
    output::PROGRESS(24, 0, base::TRANSFORM(double(inv.recno()), "9999999"));
    // Cancelled headers are skipped; the progress line above counts them too.
    if (!inv.logical("BATAL")) each(inv);
  }
}

// Shipments to the branches and the delivery notes to the Batam site, both
// filtered by the relation field.
bool shipmentTaken(std::string_view form, std::string_view relasi, std::string_view field) {
  // A blank field trims to empty, and every relation starts with an empty string, so all are
  // taken.
  const std::string f = base::trim(field);
  if (form == "KRCB+") return relasi.starts_with(f);
  // A delivery note needs the Batam relation prefix and the field's prefix both, so a field
  // outside the Batam prefix drops every delivery note.
  return form == "JUAL+" && relasi.starts_with(kBatamRelation) && relasi.starts_with(f);
}

}  // namespace

ShipmentResult shipmentsAgainstReceipts(const ShipmentRequest& request, BranchDocuments& branches,
                                        std::string_view searched) {
  auto& db = store::db();
  dbf::Area& kartu = *db.find("Kartu");
  dbf::Area& item = *db.find("MASTBRJ");
  const std::string kode = base::trim(request.kode);
  ShipmentResult result;
  result.missingBranches = branches.missingText();
  std::vector<ShipmentDocument> docs;
  forEachHeaderOfPeriod(request.from, request.to, [&](dbf::Area& inv) {
    const std::string form = inv.str("FORM");
    if (!shipmentTaken(form, inv.str("RELASI"), request.relasi)) return;
    // The headers are collected first; lines and receipts are looked up in a second pass.
    docs.push_back({form, inv.str("INVOICE"), inv.str("RELASI"), inv.date("TANGGAL"), {}, {}, {}, {}, {}});
  });
  // Computed once over the searched branches, it marks lines as unchecked only when a miss could
  // be due to an absent table.
  const bool anyMissing = branches.anyMissing(searched);
  for (ShipmentDocument& doc : docs) {
    Receipts receipts;
    for (kartu.seek(documentKey(doc.form, doc.number)); BranchDocuments::onDocument(kartu, doc.form, doc.number);
         kartu.skip()) {
      // A blank code filter takes every item, since every code starts with an empty string.
      if (kartu.logical("BATAL") || !kartu.str("KODE").starts_with(kode)) continue;
      ShipmentLine l;
      l.kode = kartu.str("KODE");
      l.gudang = kartu.str("GUDANG");
      l.sent = kartu.num("KELUAR");
      if (item.seek(kodeKey(l.kode))) {
        l.nama = item.str("NAMA");
        l.dos = item.num("DOS");
        l.harga4 = item.num("HARGA4");
      }
      // An item missing from the master keeps harga4 at 0, so its sent value is 0.
      l.sentValue = l.sent * l.harga4;
      // Keys an empty receipt so the ledger walks collect only this shipment's items.
      receipts[l.kode];
      doc.lines.push_back(std::move(l));
    }
    // A shipment none of whose lines passes the filters is left out of the result.
    if (doc.lines.empty()) continue;
    const bool found = receiptsOf(doc, branches, searched, receipts);
    // An item on two lines (two warehouses) takes its receipt on the first.
    for (ShipmentLine& l : doc.lines) {
      // True only when no rule found the document and some searched branch table is missing.
      l.unchecked = !found && anyMissing;
      auto it = receipts.find(l.kode);
      if (it == receipts.end()) continue;
      l.received = it->second.qty;
      l.receivedValue = it->second.value;
      l.receivedOn = it->second.on;
      // Erasing hands the whole receipt to the first line of an item: with 5 pieces from G1 and 3
      // from G2 and 8 received, G1 shows 8 and G2 shows 0.
      receipts.erase(it);
    }
    memorandumOf("MEMGDG", doc.number, doc.memoGudang, doc.memoGudangOn);
    memorandumOf("MEMDRV", doc.number, doc.memoDriver, doc.memoDriverOn);
    result.docs.push_back(std::move(doc));
  }
  return result;
}

ReturnResult returnsAgainstRealisation(const ReturnRequest& request, BranchDocuments& branches) {
  auto& db = store::db();
  dbf::Area& kartu = *db.find("Kartu");
  dbf::Area& centre = *db.find("Invoice");
  dbf::Area& item = *db.find("MASTBRJ");
  // Order 2 keys FORM+INVOICE, matching the documentKey seek for unrealised returns below.
  centre.setOrder(2);  // FORM+INVOICE
  const std::string prefix = base::trim(request.number);
  ReturnResult result;
  result.missingBranches = branches.missingText();
  for (char b : kReturnBranches) {
    dbf::Area* heads = branches.area(b, BranchDocuments::kHeaders);
    // A branch whose header table is not open is passed over; missingBranches names it.
    if (!heads) continue;
    std::vector<ReturnDocument> docs;
    for (heads->seek("KRCB-" + prefix, true); !heads->eof() && heads->str("FORM") == "KRCB-"; heads->skip()) {
      const std::string number = heads->str("INVOICE");
      // After the seek on "KRCB-" plus the prefix, the walk treats the first number without the
      // prefix as the end of that branch's returns.
      if (!number.starts_with(prefix)) break;
      const Date on = heads->date("TANGGAL");
      if (heads->logical("BATAL") || on.serial() < request.from.serial() || on.serial() > request.to.serial())
        continue;
      docs.push_back({b, number, base::rtrim(heads->str("KTR1")) + " " + base::rtrim(heads->str("KTR2")), on, {}});
    }
    for (ReturnDocument& doc : docs) {
      // A return already booked in the centre's headers counts as realised and is dropped when
      // only unrealised ones are asked for.
      if (request.unrealisedOnly && centre.seek(documentKey("KRCB-", doc.number))) continue;
      // Without ledger rows the return is still listed, with no lines.
      dbf::Area* lines = branches.seek(b, BranchDocuments::kLedgers, "KRCB-", doc.number);
      for (; lines && BranchDocuments::onDocument(*lines, "KRCB-", doc.number); lines->skip()) {
        if (lines->logical("BATAL")) continue;
        ReturnLine l;
        l.kode = lines->str("KODE");
        l.returned = lines->num("KELUAR");
        if (item.seek(kodeKey(l.kode))) {
          l.nama = item.str("NAMA");
          l.harga4 = item.num("HARGA4");
        }
        // Only the first centre row for the document and item is read: its MASUK and date give the
        // realisation.
        if (kartu.seek(documentKey("KRCB-", doc.number) + l.kode)) {
          l.realised = kartu.num("MASUK");
          l.realisedOn = kartu.date("TANGGAL");
        }
        doc.lines.push_back(std::move(l));
      }
      result.docs.push_back(std::move(doc));
    }
  }
  return result;
}

bool openBranchReportTables(BranchReport which, BranchDocuments& branches) {
  using store::Family;
  const auto ledgerIx = store::familyIndexes(Family::Ledger, 'P');
  const auto headerIx = store::familyIndexes(Family::Headers, 'P');
  // The two Invoice indexes become orders 1 and 2, the date order and the FORM+INVOICE order the
  // walks select.
  std::vector<TableToOpen> tables = {{"MASTBRJ", "MASTBRJ", {"MASTBRJ1"}},
                                     {"SETUP", "Setup", {"setup"}},
                                     {"GOLONG", "GOLONG", {"golong"}},
                                     {store::familyFile(Family::Ledger, 'P'), "Kartu", {ledgerIx.at(3)}},
                                     {store::familyFile(Family::Headers, 'P'), "Invoice", {headerIx.at(3), headerIx.at(2)}}};
  if (which == BranchReport::ShipmentJournal || which == BranchReport::ShipmentRecap) {
    // Purchase receipts are only consulted for delivery notes in the shipment comparisons.
    tables.push_back({"BPBELI1", "BPBELI1", {"bpbeli11"}});
    tables.push_back({"BPBELI2", "BPBELI2", {"bpBeli21"}});
  }
  if (which == BranchReport::ShipmentJournal)
    for (const char* m : {"MEMGDG", "MEMDRV"}) {
      tables.push_back({std::string(m) + "1", std::string(m) + "1", {std::string(m) + "11"}});
      tables.push_back({std::string(m) + "2", std::string(m) + "2", {std::string(m) + "22"}});
    }
  // A failure here returns before any branch table is opened.
  if (!openReportTables(tables)) return false;
  switch (which) {
    case BranchReport::ShipmentJournal: return branches.open(kJournalBranches, BranchDocuments::kLedgers);
    case BranchReport::ShipmentRecap: return branches.open(kRecapBranches, BranchDocuments::kLedgers);
    case BranchReport::Returns:
      return branches.open(kReturnBranches, BranchDocuments::kHeaders | BranchDocuments::kLedgers);
    // The per-item recap reads no branch tables.
    case BranchReport::Recap: return true;
  }
  return true;
}

}  // namespace bjadi::reports
