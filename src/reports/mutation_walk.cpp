#include "reports/card_rules.h"
#include "output/progress.h"
#include "reports/ledger_walk.h"
#include "store/stock/ledger_figures.h"
#include "reports/mutation_request.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace

void classifyMovement(std::string_view form, double masuk, double keluar, MutationRow& row) {
  auto& m = row.moves;
  if (startsWith(form, "PROD") || startsWith(form, "MTSAB") || startsWith(form, "RETBL") || startsWith(form, "BPB")) {
    m[kProductionIn] += masuk;
    m[kProductionOut] += keluar;
  } else if (startsWith(form, "MTS")) {
    m[kTransferIn] += masuk;
    m[kTransferOut] += keluar;
  } else if (startsWith(form, "KRCB")) {
    m[kBranchIn] += masuk;
    m[kBranchOut] += keluar;
  } else if (startsWith(form, "JUAL")) {
    m[kReturned] += masuk;
    m[kSold] += keluar;
  } else {
    row.adjustment += masuk - keluar;
  }
}

MutationEntries mutationRecap(const MutationRequest& request) {
  auto& db = store::db();
  dbf::Area& stock = *db.find("Stock");
  dbf::Area& item = *db.find("MASTBRJ");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  const std::string from = base::trim(request.fromCode), to = base::trim(request.toCode);
  const std::string gudang = base::trim(request.gudang);
  MutationEntries entries;
  if (from.empty()) stock.goTop(); else stock.seek(from, true);
  if (!from.empty() && (stock.eof() || !startsWith(stock.str("KODE"), from))) return entries;
  for (; !stock.eof(); stock.skip()) {
    const std::string kode = stock.str("KODE");
    if (!to.empty() && kode.compare(0, to.size(), to) > 0) break;
    const std::string wh = stock.str("GUDANG");
    output::PROGRESS(24, 0, base::TRANSFORM(double(stock.recno()), "9999999"));
    if (!startsWith(wh, gudang)) {
      entries.emplace_back();
      continue;
    }
    MutationRow r;
    r.kode = kode;
    r.gudang = wh;
    if (item.seek(kodeKey(kode))) {
      r.nama = item.str("NAMA");
      r.harga = item.num("HARGA4");
      r.dos = item.num("DOS");
    }
    // One pass: rows before the period open the stock, rows in it move it.
    bool active = false;
    double period = 0;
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
    if (active || r.closing != 0) entries.emplace_back(std::move(r));
    else entries.emplace_back();
  }
  return entries;
}

}  // namespace bjadi::reports
