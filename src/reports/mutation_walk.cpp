/*
 * Builds the mutation recapitulation: for each stock row in the requested code and warehouse range
 * it looks up the item's name, price and DOS, then walks that item and warehouse's counted ledger
 * rows up to the end date in one pass. Rows dated before the period add to the opening stock; rows
 * within it add to the period total and are sorted by classifyMovement into movement columns or
 * the adjustment. The result holds one entry per stock row visited, nullopt for other warehouses
 * and idle rows, so entry order follows the stock table.
 */
#include "reports/card_rules.h"
#include "output/progress.h"
#include "reports/ledger_walk.h"
#include "store/stock/ledger_figures.h"
#include "reports/mutation_request.h"
#include "reports/stock_range.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {

void classifyMovement(std::string_view form, double masuk, double keluar, MutationRow& row) {
  auto& m = row.moves;
  // The tests run in order, so "MTSAB" is caught here as production before the plain "MTS" test
  // below could take it as a transfer.
  if (form.starts_with("PROD") || form.starts_with("MTSAB") || form.starts_with("RETBL") || form.starts_with("BPB")) {
    m[kProductionIn] += masuk;
    m[kProductionOut] += keluar;
  } else if (form.starts_with("MTS")) {
    m[kTransferIn] += masuk;
    m[kTransferOut] += keluar;
  } else if (form.starts_with("KRCB")) {
    m[kBranchIn] += masuk;
    m[kBranchOut] += keluar;
  } else if (form.starts_with("JUAL")) {
    // For sales the incoming quantity counts as a return and the outgoing quantity as a sale.
    m[kReturned] += masuk;
    m[kSold] += keluar;
  } else {
    // Any other form goes only to the adjustment, as in minus out; e.g. in 5 and out 2 adds 3.
    row.adjustment += masuk - keluar;
  }
}

MutationEntries mutationRecap(const MutationRequest& request) {
  auto& db = store::db();
  // Stock, MASTBRJ and Kartu must already be open under these names.
  dbf::Area& stock = *db.find("Stock");
  dbf::Area& item = *db.find("MASTBRJ");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  MutationEntries entries;
  // A first code that no balance row begins with: nothing to recapitulate.
  const std::string from = base::trim(request.fromCode);
  if (!from.empty()) {
    // The soft seek lands on the first code at or after from; unless that code begins with from,
    // the result is empty.
    stock.seek(from, true);
    if (stock.eof() || !stock.str("KODE").starts_with(from)) return entries;
  }
  const auto progress = [&] { output::PROGRESS(24, 0, base::TRANSFORM(double(stock.recno()), "9999999")); };
  const auto otherWarehouse = [&](dbf::Area&) {
    progress();
    entries.emplace_back();
  };
  forEachStockRow(request.fromCode, request.toCode, request.gudang, [&](dbf::Area&, const std::string& kode,
                                                                         const std::string& wh) {
    progress();
    MutationRow r;
    r.kode = kode;
    r.gudang = wh;
    // An item missing from the master leaves the name blank and price and DOS at zero, so its
    // value is zero.
    if (item.seek(kodeKey(kode))) {
      r.nama = item.str("NAMA");
      r.harga = item.num("HARGA4");
      r.dos = item.num("DOS");
    }
    // One pass: rows before the period open the stock, rows in it move it.
    bool active = false;
    double period = 0;
    // TANGGAL is compared as text with the period's first day in dtos form.
    const std::string first = request.from.dtos();
    forEachCountedRow(kartu, kode, wh, {}, request.to, excluded, [&](dbf::Area& k) {
      const double in = k.num("MASUK"), out = store::piecesOutOf(k);
      if (k.str("TANGGAL") < first) {
        r.opening += in - out;
        return;
      }
      period += in - out;
      active = true;
      classifyMovement(k.str("FORM"), in, out, r);
    });
    r.closing = r.opening + period;
    // A row is listed when it moved in the period or has a nonzero closing stock; e.g. opening 10,
    // no period rows, gives closing 10 and is listed.
    if (active || r.closing != 0) entries.emplace_back(std::move(r));
    else entries.emplace_back();
  }, otherWarehouse);
  return entries;
}

}  // namespace bjadi::reports
