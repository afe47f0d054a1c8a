/*
 * Builds the two transfer lists from outgoing transfer headers in "Invoice" dated within a period.
 * Both public functions walk the headers through eachOutgoingHeader, which gathers record numbers
 * first and then positions "Invoice" on each before calling back. Each callback reads the
 * transfer's ledger rows through mts::eachLedgerRow and the item facts. openTransfers skips
 * realised transfers and keeps only items whose code matches the filter. transfersWithRealisation
 * filters headers by sender and number, then looks up each outgoing row's incoming counterpart in
 * "Kartu" by form, number and line key.
 */
#include "movements/transfer_lists.h"

#include "movements/mts_common.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "entry/item_facts.h"
#include "base/value.h"

namespace bjadi::movements {

namespace {

// The prefix is right-trimmed first, so a blank or all-space filter has length 0 and matches any
// text; a text shorter than the trimmed prefix never matches.
bool beginsWith(const std::string& text, const std::string& prefix) {
  const std::string p = base::rtrim(prefix);
  return text.compare(0, p.size(), p) == 0;
}

// Calls `f` for every outgoing transfer header dated from..to, in date order.
void eachOutgoingHeader(const Date& from, const Date& to, const std::function<void(dbf::Area&)>& f) {
  dbf::Session& db = store::db();
  dbf::Area& heads = db.select("Invoice");
  // The date order lets the seek start at `from` and lets the walk below end at the first header
  // dated after `to`.
  store::UseOrder byDate(heads, "DTOS(TANGGAL)");
  heads.seek(from.dtos(), true);
  std::vector<uint32_t> found;
  // Only headers whose FORM is the outgoing form are kept; other forms in the same date range are
  // passed over.
  for (; !heads.eof() && heads.date("TANGGAL") <= to; heads.skip())
    if (heads.str("FORM") == mts::OUT_FORM) found.push_back(heads.recno());
  // Visited after the walk, so that the callers may seek in the same area.
  for (uint32_t rec : found) {
    // "Invoice" is selected again because a callback may select another area
    // (transfersWithRealisation selects "Kartu"), and `go` must act on the header area.
    db.select("Invoice").go(rec);
    f(heads);
  }
}

}  // namespace

std::vector<OpenTransfer> openTransfers(const std::string& codeFilter, const Date& from, const Date& to) {
  std::vector<OpenTransfer> out;
  eachOutgoingHeader(from, to, [&](dbf::Area& h) {
    const std::string number = h.str("INVOICE");
    // A realised transfer is left out entirely.
    if (mts::isRealised(number)) return;
    // The sender comes from GUDANG and the receiver from SALES.
    OpenTransfer t{number, h.str("GUDANG"), h.str("SALES"), {}};
    mts::eachLedgerRow(mts::OUT_FORM, number, [&](dbf::Area& r, int) {
      if (!beginsWith(r.str("KODE"), codeFilter)) return;
      entry::ItemFacts item = entry::itemFacts(r.str("KODE"));
      t.items.push_back({r.str("KODE"), item.name, r.num("KELUAR"), item.dos});
    });
    // A transfer is pushed even when the code filter left it with no items.
    out.push_back(std::move(t));
  });
  return out;
}

std::vector<TransferWithRealisation> transfersWithRealisation(
    const Date& from, const Date& to, const std::string& numberFilter, const std::string& senderFilter,
    const std::function<void(const std::string&)>& progress) {
  std::vector<TransferWithRealisation> out;
  dbf::Session& db = store::db();
  eachOutgoingHeader(from, to, [&](dbf::Area& h) {
    const std::string number = h.str("INVOICE");
    if (!beginsWith(h.str("GUDANG"), senderFilter) || !beginsWith(number, numberFilter)) return;
    TransferWithRealisation t{number, h.str("GUDANG"), {}, {}};
    std::vector<TransferRow> rows;
    // The line keys are kept beside `rows`, index for index, so that the second pass can build
    // each row's realisation key.
    std::vector<std::string> urutan;
    mts::eachLedgerRow(mts::OUT_FORM, number, [&](dbf::Area& r, int k) {
      // The transfer's date is that of its first ledger row (k == 0), not the header's.
      if (k == 0) t.date = r.date("TANGGAL");
      entry::ItemFacts item = entry::itemFacts(r.str("KODE"));
      TransferRow row;
      row.code = r.str("KODE");
      row.name = item.name;
      row.out = r.num("KELUAR");
      row.dos = item.dos;
      row.price = item.harga4;
      rows.push_back(row);
      urutan.push_back(r.str("URUTAN"));
    });
    dbf::Area& kartu = db.select("Kartu");
    // The index is switched only after the ledger walk has finished with its own rows.
    store::UseOrder byLine(kartu, "FORM+INVOICE+URUTAN");
    for (size_t i = 0; i < rows.size(); ++i) {
      // The key is the incoming form, then the transfer number as read, then the outgoing row's
      // URUTAN.
      const std::string key = std::string(mts::IN_FORM) + number + urutan[i];
      // Progress is reported for every row, including those that then find no realisation.
      if (progress) progress(base::trim(number) + "  " + key);
      // A row without a match keeps realised false, an empty receiver and in 0.
      if (!kartu.seek(key)) continue;
      rows[i].realised = true;
      rows[i].receiver = kartu.str("GUDANG");
      rows[i].realisedOn = kartu.date("TANGGAL");
      rows[i].in = kartu.num("MASUK");
    }
    t.rows = std::move(rows);
    out.push_back(std::move(t));
  });
  return out;
}

}  // namespace bjadi::movements
