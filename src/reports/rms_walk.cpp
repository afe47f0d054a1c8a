/*
 * Builds the turnover recap by walking the item master from the requested code prefix and, for
 * each item, walking its ledger ("Kartu") rows, which must lie together after a seek on the item's
 * key. Each counted row up to the to date is sorted into quantity columns by its date and form
 * prefix. Items that clear the closing threshold, or the sales threshold when withSales is set,
 * get an average, a value, an age and a turnover. The records come back ordered by descending
 * turnover.
 */
#include <algorithm>

#include "output/progress.h"
#include "reports/card_rules.h"
#include "reports/floor_stock_request.h"
#include "reports/ledger_walk.h"
#include "store/access.h"
#include "store/stock/ledger_figures.h"
#include "base/value.h"

namespace bjadi::reports {

std::vector<TurnoverRecord> turnoverRecap(const TurnoverRequest& request) {
  auto& db = store::db();
  dbf::Area& item = *db.find("MASTBRJ");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  const std::string prefix = base::trim(request.kode), gudang = base::trim(request.gudang);
  const std::string relasi = base::trim(request.relasi);
  const std::string first = request.from.dtos(), last = request.to.dtos();
  std::vector<TurnoverRecord> records;
  // A blank prefix starts at the first item; otherwise the walk starts at the seek position and
  // stops at the first code that no longer begins with the prefix.
  if (prefix.empty()) item.goTop(); else item.seek(prefix, true);
  for (; !item.eof() && item.str("KODE").starts_with(prefix); item.skip()) {
    const std::string kode = item.str("KODE");
    output::PROGRESS(24, 0, kode);
    // Items with no ledger row are never listed.
    if (!kartu.seek(kodeKey(kode))) continue;
    TurnoverRecord r;
    r.item = {base::rtrim(kode), base::rtrim(item.str("NAMA")), base::rtrim(item.str("GOLONGAN")), item.num("DOS")};
    r.harga = item.num("HARGA4");
    // A fixed floor date, so an item that was never received ages from that date.
    r.lastReceipt = {2010, 1, 1};
    auto u = [&](double q) { return request.pieces ? q : base::DIV(q, r.item.dos); };
    auto& q = r.q;
    for (; !kartu.eof() && kartu.str("KODE") == kode; kartu.skip()) {
      if (!kartu.str("GUDANG").starts_with(gudang) || !countsInReports(kartu, excluded)) continue;
      const std::string day = kartu.str("TANGGAL");
      // Rows after the to date count nowhere, not even in the closing balance.
      if (day > last) continue;
      const std::string form = kartu.str("FORM");
      const double in = kartu.num("MASUK"), out = store::piecesOutOf(kartu);
      const double net = u(in) - u(out);
      // Rows before the period feed only the opening column, but they still fall through to the
      // closing balance below.
      if (day < first) {
        q[kTurnOpening] += net;
      } else if (form.starts_with("PROD")) {
        q[kTurnProductionIn] += u(in);
        q[kTurnProductionOut] += u(out);
      } else if (form.starts_with("KRCB")) {
        q[kTurnBranchIn] += u(in);
        q[kTurnBranchOut] += u(out);
      } else if (form.starts_with("JUAL")) {
        if (kartu.str("RELASI").starts_with(relasi)) {
          // Outgoing rows give a negative net, so subtracting it stores sales as positive. Rows
          // from other relations still count in the closing balance.
          q[kTurnSales] -= net;
          // This month: the to date's month of the to date's year.
          if (day.compare(0, 6, last, 0, 6) == 0) q[kTurnMonthSales] -= net;
        }
      } else if (form.starts_with("MTSG") || form.starts_with("KNVS+")) {
        q[kTurnCodeTransfer] += net;
      } else if (form.starts_with("STOP")) {
        q[kTurnAdjustment] += net;
      }
      // The closing balance is kept in the requested unit, while closingPieces stays in pieces so
      // the value can be priced per piece.
      q[kTurnClosing] += net;
      r.closingPieces += in - out;
      if ((form == "KRCB+" || form == "KRCBX" || form == "PROD+") && in != 0)
        r.lastReceipt = std::max(r.lastReceipt, kartu.date("TANGGAL"));
    }
    // A closing balance of 0.5 carton fails the test, while 1 passes.
    const bool qualifies = request.withSales ? q[kTurnSales] + q[kTurnMonthSales] + q[kTurnClosing] > 0.9999999
                                             : q[kTurnClosing] > 0.9999999;
    if (!qualifies) continue;
    // Sales are divided by the to date's month number, whatever the from date is. For example, 120
    // sold with a to date in April gives 30.
    r.average = q[kTurnSales] / request.to.month;
    r.value = r.closingPieces * r.harga;
    // The age counts 30-day months since the last receipt, so 90 days gives 3. It is zero when
    // nothing is left in stock.
    r.age = q[kTurnClosing] == 0 ? 0 : double(request.to.serial() - r.lastReceipt.serial()) / 30;
    r.turnover = base::DIV(q[kTurnClosing], r.average);
    records.push_back(std::move(r));
  }
  // The stable sort keeps code order among records with equal turnover.
  std::stable_sort(records.begin(), records.end(),
                   [](const TurnoverRecord& a, const TurnoverRecord& b) { return a.turnover > b.turnover; });
  return records;
}

}  // namespace bjadi::reports
