/*
 * Builds the D4, D42, D44 and EVKR shipment recapitulations from the tables openShipmentTables
 * opens. The first three walk items by code prefix through forEachItem. For each item they walk
 * its ledger rows up to the end date through forEachLedgerRow and sort each row by FORM and RELASI
 * prefix into a fixed array of quantity columns. evkrRecap instead walks KRCB+ document headers
 * from the year before on and reads each document's ledger rows by FORM+INVOICE. Items without
 * movement are dropped, and group rows are built from GOLONG after the walk.
 */
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "output/progress.h"
#include "reports/card_rules.h"
#include "reports/shipment_request.h"
#include "reports/shipment_tables.h"
#include "store/access.h"
#include "store/stock/ledger_figures.h"
#include "base/dates.h"
#include "base/value.h"

namespace bjadi::reports {
namespace {

// Copies the code, name and group without trailing blanks, plus DOS, which evkrRecap divides by
// when cartons are asked for.
ShipmentItem itemOf(dbf::Area& item) {
  return {base::rtrim(item.str("KODE")), base::rtrim(item.str("NAMA")), base::rtrim(item.str("GOLONGAN")),
          item.num("DOS")};
}

// Every item whose code begins with the trimmed prefix, in code order.
void forEachItem(std::string_view prefix, const std::function<void(dbf::Area& item)>& each) {
  dbf::Area& item = *store::db().find("MASTBRJ");
  const std::string p = base::trim(prefix);
  // A blank prefix starts at the top. Otherwise the soft seek lands on the first code at or after
  // the prefix, and the loop ends at the first code that no longer begins with it.
  if (p.empty()) item.goTop(); else item.seek(p, true);
  for (; !item.eof() && item.str("KODE").starts_with(p); item.skip()) {
    output::PROGRESS(24, 0, item.str("KODE"));
    const uint32_t at = item.recno();
    each(item);
    // Goes back to the item's record before skipping, so a callback that moves the MASTBRJ area
    // does not derail the walk.
    item.go(at);
  }
}

// The item's ledger rows of branch "P" (all warehouses) dated up to `to`,
// in date order, that are not cancelled.
void forEachLedgerRow(std::string_view kode, const Date& to, const std::function<void(dbf::Area& kartu)>& each) {
  dbf::Area& kartu = *store::db().find("Kartu");
  kartu.setOrder(kShipmentLedgerByItem);
  // The order-1 key is the padded item code followed by the row's date as YYYYMMDD, so `last` is
  // compared with the 8 characters right after the code.
  const std::string key = kodeKey(kode), last = to.dtos();
  for (kartu.seek(key, true); !kartu.eof(); kartu.skip()) {
    const std::string k = kartu.currentKey();
    // Ends at the first key of another item or with a later date: to = 31 Mar 2024 gives
    // "20240331", and a row keyed with "20240401" after the code stops the walk.
    if (k.compare(0, key.size(), key) != 0 || k.compare(key.size(), 8, last) > 0) break;
    // Cancelled rows are passed over without ending the walk.
    if (!kartu.logical("BATAL")) each(kartu);
  }
}

// The branch orders of the item (ORDERC by KODE+NOMOR) that are not cancelled.
double ordersOf(std::string_view kode, const std::function<bool(const Date&)>& counts) {
  dbf::Area& orders = *store::db().find("ORDERC");
  const std::string key = kodeKey(kode);
  // Adds JUMLAH over each order row keyed by this item that is not cancelled and whose ORDER date
  // the caller's predicate accepts; 0 when there is none.
  double sum = 0;
  for (orders.seek(key, true); !orders.eof() && orders.currentKey().compare(0, key.size(), key) == 0; orders.skip())
    if (!orders.logical("BATAL") && counts(orders.date("ORDER"))) sum += orders.num("JUMLAH");
  return sum;
}

// The first listed prefix `relasi` begins with: the column given beside it.
int firstMatch(std::string_view relasi, std::initializer_list<std::pair<const char*, int>> table) {
  // Prefixes are tried in list order and the first hit wins, so a longer prefix must come before
  // any shorter listed prefix it begins with; -1 when none match.
  for (const auto& [prefix, column] : table)
    if (relasi.starts_with(prefix)) return column;
  return -1;
}

}  // namespace

int d4Destination(std::string_view form, std::string_view relasi) {
  // KRCB rows count by branch relation prefix. JUAL rows count by customer prefix: M is Sumatra,
  // RPP or P is Solo, E is export. Other forms or unmatched relations give -1.
  if (form.starts_with("KRCB"))
    return firstMatch(relasi, {{"RPJ", kJakarta}, {"RPS", kSurabaya}, {"RPB", kBandung}, {"RPP", kSumatra}});
  if (form.starts_with("JUAL"))
    return firstMatch(relasi, {{"M", kSumatra}, {"RPP", kSolo}, {"P", kSolo}, {"E", kExport}});
  return -1;
}

std::vector<D4Row> d4Recap(const D4Request& request) {
  std::vector<D4Row> rows;
  // `first` as YYYYMMDD lets the TANGGAL strings be compared with it as text.
  const std::string first = request.from.dtos();
  forEachItem(request.kode, [&](dbf::Area& item) {
    D4Row r{itemOf(item), {}};
    auto& q = r.q;
    // Orders count only inside from..to, while the ledger walk below starts at the item's first
    // row so that the opening balance can be built.
    q[kD4Orders] = ordersOf(r.item.kode, [&](const Date& d) { return base::withinDates(d, request.from, request.to); });
    forEachLedgerRow(r.item.kode, request.to, [&](dbf::Area& k) {
      const std::string form = k.str("FORM");
      // JUALP rows are left out of every column, the opening and closing balances included.
      if (form.starts_with("JUALP")) return;
      const double in = k.num("MASUK"), out = store::piecesOutOf(k);
      // Rows before the period only feed the opening balance. Every row, before or inside the
      // period, also moves the closing balance at the end.
      if (k.str("TANGGAL") < first) {
        q[kD4Opening] += in - out;
      } else {
        if (form.starts_with("PROD")) q[kD4Production] += in - out;
        const int d = d4Destination(form, k.str("RELASI"));
        if (d >= 0) {
          // The destination value is an offset from the first shipped and the first returned
          // column, e.g. kD4Shipped + kSurabaya.
          q[kD4Shipped + d] += out;
          q[kD4ShippedTotal] += out;
          q[kD4Returned + d] += in;
          q[kD4ReturnedTotal] += in;
        }
      }
      q[kD4Closing] += in - out;
    });
    // An item whose only activity is orders is dropped, because kD4Orders is not in this sum.
    if (q[kD4Opening] + q[kD4Production] + q[kD4ShippedTotal] + q[kD4ReturnedTotal] + q[kD4Closing] != 0)
      rows.push_back(std::move(r));
  });
  return rows;
}

int d42Destination(std::string_view form, std::string_view relasi) {
  // Unlike d4Destination, forms must match exactly, and the returned value indexes q directly
  // rather than offsetting from a base; RPP counts as Padang here.
  if (form == "KRCB+")
    return firstMatch(relasi, {{"RPJ", kD42Jakarta}, {"RPS", kD42Surabaya}, {"RPB", kD42Bandung}, {"RPP", kD42Padang}});
  if (form == "JUAL+") return firstMatch(relasi, {{"M", kD42Sumatra}, {"P", kD42Solo}, {"K", kD42Ibt}});
  return -1;
}

GroupedRows42 d42Recap(const D42Request& request) {
  GroupedRows42 result;
  const std::string first = request.from.dtos();
  forEachItem(request.kode, [&](dbf::Area& item) {
    D42Row r{itemOf(item), {}};
    auto& q = r.q;
    // Orders of the to-date's year up to it.
    q[kD42Orders] = ordersOf(r.item.kode, [&](const Date& d) {
      // Counts orders dated in the to-date's calendar year up to and including it, whatever `from`
      // is; an empty date never counts.
      return !d.empty() && d.year == request.to.year && d.serial() <= request.to.serial();
    });
    forEachLedgerRow(r.item.kode, request.to, [&](dbf::Area& k) {
      // D42 keeps no opening balance, so rows before `from` are skipped entirely.
      if (k.str("TANGGAL") < first) return;
      const std::string form = k.str("FORM");
      if (form == "PROD+") q[kD42Production] += k.num("MASUK");
      const int d = d42Destination(form, k.str("RELASI"));
      if (d >= 0) {
        q[d] += k.num("KELUAR");
        q[kD42Total] += k.num("KELUAR");
      }
    });
    // An item is kept only when it had production or shipments in the period.
    if (q[kD42Production] + q[kD42Total] != 0) result.rows.push_back(std::move(r));
  });
  result.groups = groupsWithRest(*store::db().find("GOLONG"), result.rows, {"LAIN-LAIN ", "LAIN-LAIN "});
  return result;
}

int d44Destination(std::string_view relasi) {
  // RPJK and RPPLT both count as Jakarta, and RPPK and RPPD both as Padang. An unlisted relation
  // gives -1.
  return firstMatch(relasi, {{"RPJK", kD44Jakarta}, {"RPPLT", kD44Jakarta}, {"RPSB", kD44Surabaya},
                             {"RPBD", kD44Bandung}, {"RPPK", kD44Padang}, {"RPPD", kD44Padang},
                             {"RPPLB", kD44Palembang}, {"RPSL", kD44Jateng}, {"RPIB", kD44Ibt}, {"RPEX", kD44Export}});
}

void d44Classify(std::string_view form, std::string_view relasi, double in, double out, bool beforePeriod,
                 D44Row& row) {
  auto& q = row.q;
  // Before the period every form moves the opening and closing balances alike by in - out.
  if (beforePeriod) {
    q[kD44Opening] += in - out;
    q[kD44Closing] += in - out;
    return;
  }
  // Inside the period each listed form feeds its column and moves the closing balance by the same
  // pieces. Forms not listed change nothing, not even the closing balance.
  if (form == "KRCB-") {
    q[kD44Returns] += in;
    q[kD44Closing] += in;
  } else if (form == "PROD-" || form == "PRODR" || form == "RETBL") {
    q[kD44Repacking] += out;
    q[kD44Closing] -= out;
  } else if (form == "PROD+" || form == "MTSAB") {
    q[kD44Production] += in;
    q[kD44Closing] += in;
  } else if (form == "STOP") {
    q[kD44Adjustment] += in;
    q[kD44Closing] += in;
  } else if (form == "JUAL-") {
    // A sales return lowers what went out, so the total stays what left.
    q[kD44Relasi] += in;
    q[kD44Total] -= in;
    q[kD44Closing] += in;
  } else if (form == "JUAL+") {
    // Sales come off kD44Relasi and sales returns go onto it, so that column holds returns minus
    // sales, e.g. 5 returned and 20 sold gives -15.
    q[kD44Relasi] -= out;
    q[kD44Total] += out;
    q[kD44Closing] -= out;
  } else if (form == "KRCB+") {
    q[kD44Total] += out;
    q[kD44Closing] -= out;
    // A branch shipment always adds to the total, and also to its destination column when the
    // relation is known.
    const int d = d44Destination(relasi);
    if (d >= 0) q[d] += out;
  }
}

D44Result d44Recap(const D44Request& request) {
  D44Result result;
  // A blank warehouse matches every row, since every string starts with the empty one.
  const std::string first = request.from.dtos(), gudang = base::trim(request.gudang);
  forEachItem(request.kode, [&](dbf::Area& item) {
    D44Row r{itemOf(item), {}};
    // `met` keeps an item that had any row in the asked warehouses, even when all its columns net
    // to zero.
    bool met = false;
    forEachLedgerRow(r.item.kode, request.to, [&](dbf::Area& k) {
      if (!k.str("GUDANG").starts_with(gudang)) return;
      met = true;
      d44Classify(k.str("FORM"), k.str("RELASI"), k.num("MASUK"), store::piecesOutOf(k), k.str("TANGGAL") < first,
                  r);
    });
    if (met) result.rows.push_back(std::move(r));
  });
  result.groups = productGroups(*store::db().find("GOLONG"));
  return result;
}

EvkrResult evkrRecap(const EvkrRequest& request) {
  EvkrResult result;
  auto& db = store::db();
  dbf::Area& headers = *db.find("Invoice");
  dbf::Area& kartu = *db.find("Kartu");
  dbf::Area& items = *db.find("MASTBRJ");
  const std::string from = base::trim(request.fromCode), to = base::trim(request.toCode);
  std::map<std::string, EvkrRow> rows;
  // Invoice is ordered by date, so for year 2024 the soft seek on "20230101" lands on the first
  // header dated on or after 1 January of the year before.
  headers.seek(std::to_string(request.year - 1) + "0101", true);
  // True whenever any header exists from that date on, whatever its form or year.
  result.anyDocument = !headers.eof();
  kartu.setOrder(kShipmentLedgerByDocument);
  // The walk ends at the first header dated after the asked year.
  for (; !headers.eof() && headers.date("TANGGAL").year <= request.year; headers.skip()) {
    if (headers.str("FORM") != "KRCB+") continue;
    output::PROGRESS(24, 0, headers.str("INVOICE"));
    const std::string key = headers.str("FORM") + headers.str("INVOICE");
    // In order 2 a document's ledger rows lie together under the same FORM+INVOICE key as its
    // header.
    for (kartu.seek(key); !kartu.eof() && kartu.currentKey() == key; kartu.skip()) {
      const std::string kode = kartu.str("KODE");
      // Each bound is compared over its own length, so a code passes when its leading characters
      // are not below `from` nor above `to`. An empty bound lets every code through.
      if (kartu.logical("BATAL") || kode.compare(0, from.size(), from) < 0 || kode.compare(0, to.size(), to) > 0)
        continue;
      auto it = rows.find(kode);
      if (it == rows.end()) {
        EvkrRow r;
        // A code missing from MASTBRJ still gets a row under its trimmed code, with no name and
        // zero DOS.
        if (items.seek(kodeKey(kode))) r.item = itemOf(items);
        else r.item.kode = base::rtrim(kode);
        it = rows.emplace(kode, std::move(r)).first;
      }
      EvkrRow& r = it->second;
      // In cartons, KELUAR is divided by the item's DOS through base::DIV.
      const double q = request.cartons ? base::DIV(kartu.num("KELUAR"), r.item.dos) : kartu.num("KELUAR");
      const Date d = kartu.date("TANGGAL");
      // Rows whose own date is in neither the asked year nor the one before add to nothing.
      if (d.year == request.year - 1) {
        r.lastYear += q;
      } else if (d.year == request.year) {
        r.thisYear += q;
        // Month 1..12 maps to index 0..11.
        r.months[static_cast<size_t>(d.month - 1)] += q;
      }
    }
  }
  // The map hands rows over in code order, and rows with nothing in either year are dropped.
  for (auto& [kode, r] : rows)
    if (r.lastYear != 0 || r.thisYear != 0) result.rows.push_back(std::move(r));
  result.groups = groupsWithRest(*store::db().find("GOLONG"), result.rows, {"GOL. BARU ", "GOLONGAN BARU       "});
  return result;
}

}  // namespace bjadi::reports
