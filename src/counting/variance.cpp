/*
 * Builds variance rows in two passes. First it collects the items of "MASTBRJ" that match the code
 * and group prefixes, in KODE order. Then, for each item, it works out the book stock up to the
 * request date with bookQuantity and the counted quantity with CJUMLAH or CJUMLAH2. This happens
 * once per item, or once per warehouse that has a "Stock" record for the item. An item whose book
 * and counted figures are both zero gives no row. productGroups reads "GOLONG" in whatever order
 * it is open in.
 */
#include "counting/variance.h"

#include "counting/book_stock.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "base/value.h"

namespace bjadi::counting {
namespace {

using store::padToField;
using store::UseOrder;

VarianceRow rowOf(dbf::Area& item) {
  VarianceRow r;
  r.kode = item.str("KODE");
  r.nama = item.str("NAMA");
  r.golongan = item.str("GOLONGAN");
  r.harga4 = item.num("HARGA4");
  r.dos = item.num("DOS");
  return r;
}

// With allWarehouses the trimmed request is a prefix, so a blank gudang lets every warehouse pass.
// Otherwise the request is padded to the stored width and must match exactly, so "A1" against a
// four-wide field is compared as "A1  ".
bool warehousePasses(const VarianceRequest& q, const std::string& gudang) {
  if (q.allWarehouses) return gudang.starts_with(base::trim(q.gudang));
  return gudang == base::pad(q.gudang, gudang.size());
}

}  // namespace

std::vector<VarianceRow> collectVariance(const VarianceRequest& q,
                                         const std::function<void(const std::string&)>& progress) {
  dbf::Session& db = store::db();
  const store::ExcludedKinds excluded = excludedKinds();
  const NoteRules notes = varianceNotes(q.branch);
  const std::string codeFilter = base::trim(q.kode), groupFilter = base::trim(q.golongan);
  std::vector<VarianceRow> items;
  {
    dbf::Area& master = db.select("MASTBRJ");
    UseOrder order(master, "KODE");
    // With no code filter the walk starts at the top; otherwise it seeks the prefix. It stops at
    // the first code that no longer starts with the filter, which holds only because the KODE
    // order is in use. An empty filter prefixes every code.
    for (bool ok = codeFilter.empty() ? (master.goTop(), !master.eof()) : master.seek(codeFilter);
         ok && !master.eof() && master.str("KODE").starts_with(codeFilter); master.skip())
      if (master.str("GOLONGAN").starts_with(groupFilter)) items.push_back(rowOf(master));
  }
  std::vector<VarianceRow> rows;
  // Items are gathered in full before any figures are read, so the MASTBRJ walk is never
  // interleaved with the reads that bookQuantity and CJUMLAH make.
  for (const VarianceRow& item : items) {
    if (progress) progress(item.kode);
    if (!q.perWarehouse) {
      VarianceRow r = item;
      r.book = bookQuantity(item.kode, std::nullopt, q.date, excluded, notes).upTo;
      r.counted = CJUMLAH(item.kode);
      // A row is dropped only when both figures are zero; a negative book with no count still
      // gives a row.
      if (r.book != 0 || r.counted != 0) rows.push_back(r);
      continue;
    }
    std::vector<std::string> warehouses;
    {
      dbf::Area& stock = db.select("Stock");
      UseOrder order(stock, "KODE+GUDANG");
      // The code is padded to the KODE width, so the key prefix matches this code only and not
      // longer codes that begin with it.
      const std::string key = padToField(stock, "KODE", item.kode);
      for (bool ok = stock.seek(key); ok && !stock.eof() && stock.currentKey().starts_with(key); stock.skip())
        if (warehousePasses(q, stock.str("GUDANG"))) warehouses.push_back(stock.str("GUDANG"));
    }
    for (const std::string& gudang : warehouses) {
      VarianceRow r = item;
      r.gudang = gudang;
      r.counted = CJUMLAH2(item.kode, gudang);
      r.book = bookQuantity(item.kode, gudang, q.date, excluded, notes).upTo;
      if (r.book != 0 || r.counted != 0) rows.push_back(r);
    }
  }
  return rows;
}

std::vector<std::string> productGroups() {
  std::vector<std::string> groups;
  dbf::Area& golong = store::db().select("GOLONG");
  for (golong.goTop(); !golong.eof(); golong.skip()) groups.push_back(golong.str("KODE"));
  return groups;
}

}  // namespace bjadi::counting
