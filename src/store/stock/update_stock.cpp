#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/stock.h"

namespace bjadi::store {

namespace {

// Takes the whole-table lock, waiting as long as needed. Held only while a
// missing balance is created, so that two workstations creating the same
// balance at once end with one record, not two.
void lockWholeTable(dbf::Area& area) {
  while (!area.lockFile()) {
  }
}

void applyToBalance(dbf::Session& session, std::string_view gudang, std::string_view kode,
                    double delta) {
  dbf::Area& stock = session.select("Stock");
  detail::UseOrder order(stock, "GUDANG+KODE");
  const std::string key =
      detail::padToField(stock, "GUDANG", gudang) + detail::padToField(stock, "KODE", kode);
  if (!detail::seekLive(stock, key)) {
    lockWholeTable(stock);
    if (!detail::seekLive(stock, key)) {
      APP_REC();
      stock.replace("KODE", kode);
      stock.replace("GUDANG", gudang);
      stock.replace("JUMLAH", delta);
      stock.unlock();
      return;
    }
    stock.unlock();  // another workstation created it meanwhile
  }
  detail::addUnderLock(stock, "JUMLAH", delta);
}

void applyToItemTotal(dbf::Session& session, std::string_view kode, double delta) {
  dbf::Area& master = session.select("MASTBRJ");
  detail::UseOrder order(master, "KODE");
  if (detail::seekLive(master, detail::padToField(master, "KODE", kode)))
    detail::addUnderLock(master, "JUMLAH", delta);
}

}  // namespace

void UPDATESTOCK(std::string_view gudang, std::string_view kode, double keluar, double masuk) {
  dbf::Session& session = db();
  detail::KeepCurrentArea keep(session);
  const double delta = masuk - keluar;
  applyToBalance(session, gudang, kode, delta);
  applyToItemTotal(session, kode, delta);
}

}  // namespace bjadi::store
