#include <set>

#include "reports/card_rules.h"
#include "output/progress.h"
#include "reports/card_sources.h"
#include "reports/ledger_walk.h"
#include "reports/per_date_request.h"
#include "reports/report_tables.h"
#include "reports/stock_range.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// What the branches received of shipment `number` of the item: the first
// branch ledger holding the document decides; its receipt counts only when
// the document's first row there is dated on or before the date. The whole
// number is matched: a shorter prefix would take in the receipts of every
// other shipment numbered alike.
double receivedAtBranches(const std::string& number, const std::string& kode, const Date& date,
                          const store::ExcludedKinds& excluded) {
  auto& db = store::db();
  const std::string key = "KRCB+" + number;
  for (size_t i = 1; i <= kReceivingBranches.size(); ++i) {
    dbf::Area* ledger = db.find("Kartu" + std::to_string(i));
    if (!ledger || !ledger->seek(key)) continue;
    if (ledger->date("TANGGAL").serial() > date.serial()) return 0;
    double received = 0;
    for (; !ledger->eof() && ledger->str("FORM") + ledger->str("INVOICE") == key; ledger->skip())
      if (ledger->str("KODE") == kodeKey(kode) && countsInReports(*ledger, excluded))
        received += ledger->num("MASUK");
    return received;
  }
  return 0;
}

}  // namespace

// The stock at the end of the date: the stored balance with the counted
// movements after the date rolled back.
PerDateResult stockPerDate(const PerDateRequest& request) {
  auto& db = store::db();
  dbf::Area& item = *db.find("MASTBRJ");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  const bool headOffice = request.branch == 'P';
  PerDateResult result;
  // A receipt is counted once per shipment and item, however many rows
  // (warehouses) the shipment sent the item from.
  std::set<std::pair<std::string, std::string>> receiptsCounted;
  forEachStockRow(request.fromCode, request.toCode, request.gudang, [&](dbf::Area& stock, const std::string& kode,
                                                                         const std::string& wh) {
    output::PROGRESS(24, 0, kode + " " + wh);
    const bool known = item.seek(kodeKey(kode));
    const double p4 = known ? item.num("HARGA4") : 0;
    double q = stock.num("JUMLAH") - netMovement(kartu, kode, wh, dayAfter(request.date), {}, excluded);
    if (headOffice)
      forEachCountedRow(kartu, kode, wh, dayAfter(request.transitFrom), request.date, excluded, [&](dbf::Area& k) {
        if (k.str("FORM") != "KRCB+") return;
        result.sent += k.num("KELUAR") * p4;
        const std::string number = k.str("INVOICE");
        if (receiptsCounted.insert({number, kode}).second)
          result.received += receivedAtBranches(number, kode, request.date, excluded) * p4;
      });
    if (request.branch == ' ' || headOffice)
      forEachUnprintedDraft(kode, wh, 1, [&](const CardEntry& e) {
        if (e.tanggal.serial() > request.date.serial()) q += e.keluar;
      });
    if (q == 0) return;
    PerDateRow r;
    r.kode = base::rtrim(kode);
    r.gudang = wh;
    if (known) {
      r.nama = base::rtrim(item.str("NAMA"));
      r.golongan = base::rtrim(item.str("GOLONGAN"));
      r.dos = item.num("DOS");
      r.pak = item.num("PAK");
    }
    r.harga4 = p4;
    r.q = q;
    r.transit = result.sent - result.received;
    result.rows.push_back(std::move(r));
  });
  return result;
}

std::vector<std::string> chosenWarehouses(const CombinedPerDateRequest& request) {
  std::vector<std::string> out;
  for (const auto& g : request.gudang)
    if (!base::trim(g).empty()) out.push_back(gudangKey(g));
  return out;
}

std::vector<CombinedPerDateRow> combinedStockPerDate(const CombinedPerDateRequest& request) {
  auto& db = store::db();
  dbf::Area& item = db.select("MASTBRJ");
  dbf::Area& kartu = *db.find("Kartu");
  const store::ExcludedKinds excluded = excludedKinds();
  const std::vector<std::string> warehouses = chosenWarehouses(request);
  const std::string prefix = base::trim(request.kode);
  std::vector<CombinedPerDateRow> rows;
  if (prefix.empty()) item.goTop(); else item.seek(prefix);
  for (; !item.eof() && item.str("KODE").compare(0, prefix.size(), prefix) == 0; item.skip()) {
    CombinedPerDateRow r;
    r.kode = base::rtrim(item.str("KODE"));
    bool any = false;
    for (const auto& g : warehouses) {
      const double s = netMovement(kartu, r.kode, g, {}, request.date, excluded);
      any = any || s != 0;
      r.perWarehouse.push_back(s);
      r.total += s;
    }
    if (!any) continue;
    r.nama = base::rtrim(item.str("NAMA"));
    r.golongan = base::rtrim(item.str("GOLONGAN"));
    r.dos = item.num("DOS");
    r.pak = item.num("PAK");
    rows.push_back(std::move(r));
  }
  return rows;
}

}  // namespace bjadi::reports
