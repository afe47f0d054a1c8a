#include "reports/ledger_walk.h"

#include "reports/card_rules.h"

namespace bjadi::reports {

bool countsInReports(dbf::Area& kartu, const store::ExcludedKinds& excluded) {
  return !kartu.logical("BATAL") && !excluded.contains(kartu.str("FORM"));
}

void forEachCountedRow(dbf::Area& kartu, std::string_view kode, std::string_view gudang, const Date& from,
                       const Date& to, const store::ExcludedKinds& excluded,
                       const std::function<void(dbf::Area& kartu)>& each) {
  const std::string pair = kodeKey(kode) + gudangKey(gudang);
  kartu.seek(from.empty() ? pair : pair + from.dtos(), true);
  const std::string last = to.empty() ? std::string() : to.dtos();
  for (; !kartu.eof(); kartu.skip()) {
    const std::string key = kartu.currentKey();
    if (key.compare(0, pair.size(), pair) != 0) break;
    if (!last.empty() && key.compare(pair.size(), 8, last) > 0) break;
    if (countsInReports(kartu, excluded)) each(kartu);
  }
}

double netMovement(dbf::Area& kartu, std::string_view kode, std::string_view gudang, const Date& from,
                   const Date& to, const store::ExcludedKinds& excluded) {
  double sum = 0;
  forEachCountedRow(kartu, kode, gudang, from, to, excluded,
                    [&](dbf::Area& k) { sum += k.num("MASUK") - k.num("KELUAR"); });
  return sum;
}

Date dayBefore(const Date& d) { return d.empty() ? d : Date::fromSerial(d.serial() - 1); }
Date dayAfter(const Date& d) { return d.empty() ? d : Date::fromSerial(d.serial() + 1); }

}  // namespace bjadi::reports
