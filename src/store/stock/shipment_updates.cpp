#include <optional>

#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/stock.h"

namespace bjadi::store {

void UPDATEEXPED7(std::string_view invoice, std::string_view kode, double minus, double plus) {
  dbf::Session& session = db();
  KeepCurrentArea keep(session);
  dbf::Area& exped = session.select("EXPED7");
  UseOrder order(exped, "INVOICE+KODE");
  const std::string key =
      padToField(exped, "INVOICE", invoice) + padToField(exped, "KODE", kode);
  if (seekLive(exped, key)) detail::addUnderLock(exped, "REALISASI", plus - minus);
}

void UPDATETANGGALKIRIM(std::string_view invoice, const Date& tanggal) {
  dbf::Session& session = db();
  KeepCurrentArea keep(session);
  dbf::Area& headers = session.select("Invoice");
  // The number alone is the key: use the number index when it is attached,
  // else whatever order the caller made active.
  std::optional<UseOrder> byNumber;
  if (detail::orderWithKey(headers, "INVOICE") != 0) byNumber.emplace(headers, "INVOICE");
  if (seekLive(headers, padToField(headers, "INVOICE", invoice))) {
    lockFresh(headers);
    headers.replace("KIRIM", tanggal);
    headers.unlock();
  }
}

}  // namespace bjadi::store
