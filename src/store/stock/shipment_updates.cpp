#include <optional>

#include "store/access.h"
#include "store/stock/area_tools.h"
#include "store/stock/stock.h"

namespace bjadi::store {

void UPDATEEXPED7(std::string_view invoice, std::string_view kode, double minus, double plus) {
  dbf::Session& session = db();
  detail::KeepCurrentArea keep(session);
  dbf::Area& exped = session.select("EXPED7");
  detail::UseOrder order(exped, "INVOICE+KODE");
  const std::string key =
      detail::padToField(exped, "INVOICE", invoice) + detail::padToField(exped, "KODE", kode);
  if (detail::seekLive(exped, key)) detail::addUnderLock(exped, "REALISASI", plus - minus);
}

void UPDATETANGGALKIRIM(std::string_view invoice, const Date& tanggal) {
  dbf::Session& session = db();
  detail::KeepCurrentArea keep(session);
  dbf::Area& headers = session.select("Invoice");
  // The number alone is the key: use the number index when it is attached,
  // else whatever order the caller made active.
  std::optional<detail::UseOrder> byNumber;
  if (detail::orderWithKey(headers, "INVOICE") != 0) byNumber.emplace(headers, "INVOICE");
  if (detail::seekLive(headers, detail::padToField(headers, "INVOICE", invoice))) {
    detail::lockFresh(headers);
    headers.replace("KIRIM", tanggal);
    headers.unlock();
  }
}

}  // namespace bjadi::store
