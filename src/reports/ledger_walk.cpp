/*
 * Carries out the counted walk of one item and warehouse pair, the net sum built on it, and the
 * day shifts that keep an empty date open.
 */
#include "reports/ledger_walk.h"

#include "reports/card_rules.h"
#include "store/stock/ledger_figures.h"

namespace bjadi::reports {

bool countsInReports(dbf::Area& kartu, const store::ExcludedKinds& excluded) {
  return store::countsAsStock(kartu, excluded);
}

void forEachCountedRow(dbf::Area& kartu, std::string_view kode, std::string_view gudang, const Date& from,
                       const Date& to, const store::ExcludedKinds& excluded,
                       const std::function<void(dbf::Area& kartu)>& each) {
  const std::string pair = kodeKey(kode) + gudangKey(gudang);
  // Starts at the pair's first row, or at its first row on or after the start date when one is
  // given.
  kartu.seek(from.empty() ? pair : pair + from.dtos(), true);
  const std::string last = to.empty() ? std::string() : to.dtos();
  for (; !kartu.eof(); kartu.skip()) {
    const std::string key = kartu.currentKey();
    if (key.compare(0, pair.size(), pair) != 0) break;
    // Compares the 8 characters after the pair, the row's dtos date, with the end date and stops
    // at the first row dated after it.
    if (!last.empty() && key.compare(pair.size(), 8, last) > 0) break;
    // Rows that do not count are skipped without ending the walk.
    if (countsInReports(kartu, excluded)) each(kartu);
  }
}

double netMovement(dbf::Area& kartu, std::string_view kode, std::string_view gudang, const Date& from,
                   const Date& to, const store::ExcludedKinds& excluded) {
  double sum = 0;
  forEachCountedRow(kartu, kode, gudang, from, to, excluded,
                    [&](dbf::Area& k) { sum += k.num("MASUK") - store::piecesOutOf(k); });
  return sum;
}

// An empty date passes through unchanged, so an open end stays open.
Date dayBefore(const Date& d) { return d.empty() ? d : Date::fromSerial(d.serial() - 1); }
Date dayAfter(const Date& d) { return d.empty() ? d : Date::fromSerial(d.serial() + 1); }

}  // namespace bjadi::reports
