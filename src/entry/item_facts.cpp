/*
 * Looks up one item code in the open MASTBRJ area and copies its name, pack sizes, prices and
 * unit.
 */
#include "entry/item_facts.h"

#include "store/access.h"
#include "store/stock/work_area.h"

namespace bjadi::entry {

ItemFacts itemFacts(std::string_view kode) {
  ItemFacts f;
  f.name = std::string(20, ' ');
  dbf::Area* items = store::db().find("MASTBRJ");
  if (!items) return f;
  // With no MASTBRJ area or no match, found stays false, the name is 20 blanks and every number is
  // 0.
  if (!items->seek(store::padToField(*items, "KODE", kode))) return f;
  f.found = true;
  f.name = base::pad(items->str("NAMA"), 20);
  f.dos = items->num("DOS");
  f.pak = items->num("PAK");
  f.harga4 = items->num("HARGA4");
  f.harga = items->num("HARGA");
  f.hrgRata = items->num("HRG_RATA");
  f.satuan = items->str("SATUAN");
  return f;
}

}  // namespace bjadi::entry
