/*
 * Collects the stock balance records for one request. collectBalances sets the sales window to the
 * 90 days ending the day before today. It then either walks items, summing each item's Stock rows
 * and sales (perItem), or walks Stock rows directly for one record per item and warehouse
 * (perStockRow). warehouseMatches decides, for both Stock and Kartu rows, which warehouses count.
 * Records keep walk order unless a sort column above 1 is asked for, and the product groups are
 * loaded last.
 */
#include <algorithm>
#include <set>

#include "reports/balance_request.h"
#include "reports/card_rules.h"
#include "reports/ledger_walk.h"
#include "store/access.h"
#include "base/value.h"
#include "store/record_fields.h"

namespace bjadi::reports {
namespace {

// Reads the item row the area stands on; patron stays empty when PATRON2 has no row for the code.
BalanceRecord itemRecord(dbf::Area& item) {
  BalanceRecord r;
  store::readFields(item, {{"KODE", &r.kode, store::Trim::Right}, {"NAMA", &r.nama, store::Trim::Right},
                           {"DOS", &r.dos}, {"PAK", &r.pak}, {"HARGA", &r.harga}, {"HARGA1", &r.harga1},
                           {"HARGA2", &r.harga2}, {"HPP", &r.hpp}, {"HARGA4", &r.harga4},
                           {"GOLONGAN", &r.golongan, store::Trim::Right}});
  dbf::Area& patron = *store::db().find("PATRON2");
  if (patron.seek(kodeKey(r.kode))) r.patron = base::rtrim(patron.str("PATRON"));
  return r;
}

// Per warehouse or cumulative, the trimmed field is a prefix: "A" matches "A1" and "A2", and a
// blank field matches every warehouse. Otherwise the gudangKey forms must be equal.
bool warehouseMatches(const BalanceRequest& request, const std::string& gudang) {
  const std::string field = base::trim(request.gudang);
  if (request.perWarehouse || request.cumulative) return gudang.compare(0, field.size(), field) == 0;
  return gudangKey(gudang) == gudangKey(request.gudang);
}

// Net sales of the item in the window, as a monthly average (a third of 90 days).
double salesAverage(const BalanceRequest& request, const std::string& kode, const Date& from, const Date& to,
                    const store::ExcludedKinds& excluded) {
  dbf::Area& kartu = *store::db().find("Kartu");  // KODE+date
  const std::string key = kodeKey(kode);
  double a = 0;
  for (kartu.seek(key + from.dtos(), true); !kartu.eof(); kartu.skip()) {
    const std::string k = kartu.currentKey();
    // Stops at the first key past the item, or whose eight date characters after the code come
    // after the last day.
    if (k.compare(0, key.size(), key) != 0 || k.compare(key.size(), 8, to.dtos()) > 0) break;
    const std::string form = kartu.str("FORM");
    // Only JUAL+ and JUAL- lines count as sales.
    if (form != "JUAL+" && form != "JUAL-") continue;
    if (!countsInReports(kartu, excluded) || !warehouseMatches(request, kartu.str("GUDANG"))) continue;
    // Out minus in, each taken as a third: KELUAR 30 and MASUK 6 give 10 - 2 = 8 per month.
    a += kartu.num("KELUAR") / 3 - kartu.num("MASUK") / 3;
  }
  return a;
}

void perItem(const BalanceRequest& request, BalanceResult& result, const store::ExcludedKinds& excluded) {
  auto& db = store::db();
  dbf::Area& stock = *db.find("Stock");
  CardRequest range;
  range.fromCode = request.kode;
  range.toCode = request.kode;
  forEachItem(range, [&](dbf::Area& item) {
    // anyItem is set for every item in range, even one dropped below.
    result.anyItem = true;
    BalanceRecord r = itemRecord(item);
    const std::string key = kodeKey(r.kode);
    // Stock rows of the item follow one another under its kodeKey; only those in matching
    // warehouses add to q.
    for (stock.seek(key); !stock.eof() && stock.currentKey().compare(0, key.size(), key) == 0; stock.skip())
      if (warehouseMatches(request, stock.str("GUDANG"))) r.q += stock.num("JUMLAH");
    r.sales = salesAverage(request, r.kode, result.salesFrom, result.salesTo, excluded);
    // An item with no stock and no sales stays out unless includeEmpty is set.
    if (r.q != 0 || r.sales != 0 || request.includeEmpty) result.records.push_back(std::move(r));
  });
}

void perStockRow(const BalanceRequest& request, BalanceResult& result) {
  auto& db = store::db();
  dbf::Area& stock = *db.find("Stock");
  dbf::Area& item = *db.find("MASTBRJ");
  const std::string prefix = base::trim(request.kode);
  // A blank prefix walks the whole Stock table from the top.
  if (prefix.empty()) stock.goTop(); else stock.seek(prefix);
  // The walk stops at the first row whose code leaves the prefix.
  for (; !stock.eof() && stock.str("KODE").compare(0, prefix.size(), prefix) == 0; stock.skip()) {
    // Set before the warehouse test, so a code range with stock only in other warehouses still
    // counts as having items.
    result.anyItem = true;
    if (!warehouseMatches(request, stock.str("GUDANG"))) continue;
    const double q = stock.num("JUMLAH");
    // The test truncates, so 0.4 pieces counts as none and the row is dropped.
    if (!request.includeEmpty && static_cast<long long>(q) == 0) continue;
    BalanceRecord r;
    // A Stock row without its item keeps only the code, warehouse and quantity.
    if (item.seek(kodeKey(stock.str("KODE")))) r = itemRecord(item);
    else r.kode = base::rtrim(stock.str("KODE"));
    r.gudang = stock.str("GUDANG");
    r.q = q;
    result.records.push_back(std::move(r));
  }
}

}  // namespace

// n follows the field order of BalanceRecord; 11 and 12 shift with the layout, and any other n, 0
// included, gives the patron.
std::variant<double, std::string> sortValue(const BalanceRecord& r, bool perWarehouse, int n) {
  switch (n) {
    case 1: return r.kode;
    case 2: return r.nama;
    case 3: return r.dos;
    case 4: return r.pak;
    case 5: return r.harga;
    case 6: return r.harga1;
    case 7: return r.harga2;
    case 8: return r.hpp;
    case 9: return r.harga4;
    case 10: return r.golongan;
    case 11: return perWarehouse ? std::variant<double, std::string>(r.gudang) : r.q;
    case 12: return perWarehouse ? r.q : r.sales;
    default: return r.patron;
  }
}

BalanceResult collectBalances(const BalanceRequest& request) {
  BalanceResult result;
  result.salesFrom = Date::fromSerial(request.today.serial() - 90);
  result.salesTo = dayBefore(request.today);
  const store::ExcludedKinds excluded = excludedKinds();
  if (request.perWarehouse) perStockRow(request, result);
  else perItem(request, result, excluded);

  const int n = request.sortColumn;
  // A sort column of 1 or less keeps the walk's order; any other is sorted largest first, and the
  // stable sort keeps ties in walk order.
  if (n > 1)
    std::stable_sort(result.records.begin(), result.records.end(), [&](const auto& a, const auto& b) {
      // The values of one column always hold the same alternative, so std::variant's > compares
      // them directly.
      return sortValue(a, request.perWarehouse, n) > sortValue(b, request.perWarehouse, n);
    });

  result.groups = productGroups(*store::db().find("GOLONG"));
  return result;
}

}  // namespace bjadi::reports
