/*
 * Changes a stock balance and an item total by a delta under record locks. changeBalance seeks the
 * warehouse and item and adds to JUMLAH, or creates the balance when none is live; changeItemTotal
 * adds to the master record or skips a missing one. Both can report what they found before writing
 * through an optional callback, which the step runner turns into journal notes. UPDATESTOCK
 * applies one movement to both while leaving the session's current area as it was.
 */
#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/balance_change.h"
#include "store/stock/stock.h"

namespace bjadi::store {

namespace detail {

namespace {

// The lock comes first so `before` is the file's value; the callback then sees that value, and the
// sum is written from it.
void addSeen(dbf::Area& area, std::string_view field, double delta, const BeforeWrite& seen) {
  lockFresh(area);
  const double before = area.num(field);
  if (seen) seen({ChangeSeen::Kind::Adds, before, 0});
  area.replace(field, before + delta);
  area.unlock();
}

}  // namespace

void changeBalance(dbf::Area& stock, std::string_view gudang, std::string_view kode, double delta,
                   const BeforeWrite& seen) {
  UseOrder order(stock, "GUDANG+KODE");
  const std::string key = padToField(stock, "GUDANG", gudang) + padToField(stock, "KODE", kode);
  // The first seek is unlocked; a miss takes the whole-table lock and seeks again, so two
  // workstations cannot both append the same balance.
  if (!seekLive(stock, key)) {
    lockWholeTable(stock);
    if (!seekLive(stock, key)) {
      // Reports the record count before the append, the count that expectSeen predicts.
      if (seen) seen({ChangeSeen::Kind::Creates, 0, stock.recCount()});
      appendLocked(stock);
      stock.replace("KODE", kode);
      stock.replace("GUDANG", gudang);
      // A new balance starts at the delta itself, for example -3 when 3 pieces leave and none
      // arrive.
      stock.replace("JUMLAH", delta);
      stock.unlock();
      return;
    }
    stock.unlock();  // another workstation created it meanwhile
  }
  addSeen(stock, "JUMLAH", delta, seen);
}

void changeItemTotal(dbf::Area& master, std::string_view kode, double delta, const BeforeWrite& seen) {
  UseOrder order(master, "KODE");
  // A missing master record is reported as NoRecord and nothing is written.
  if (seekLive(master, padToField(master, "KODE", kode)))
    addSeen(master, "JUMLAH", delta, seen);
  else if (seen)
    seen({ChangeSeen::Kind::NoRecord, 0, 0});
}

}  // namespace detail

void UPDATESTOCK(std::string_view gudang, std::string_view kode, double keluar, double masuk) {
  dbf::Session& session = db();
  KeepCurrentArea keep(session);
  // Example: keluar 3 and masuk 10 give a delta of +7 for both the balance and the item total.
  const double delta = masuk - keluar;
  detail::changeBalance(session.select("Stock"), gudang, kode, delta);
  detail::changeItemTotal(session.select("MASTBRJ"), kode, delta);
}

}  // namespace bjadi::store
