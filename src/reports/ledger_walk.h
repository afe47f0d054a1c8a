// The one reading of the ledger that every stock figure rests on: the rows of
// one item and warehouse in date order (the "Kartu" area in its order
// KODE+GUDANG+date) that count as stock, i.e. neither cancelled (BATAL) nor
// of an excluded form. The stock card's opening balance, the stock per date
// and the mutation recapitulation all add up through here.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dbf/date.h"
#include "platform/dbf/dbf.h"
#include "store/stock/stock_kinds.h"

namespace bjadi::reports {

// True when the ledger's current row counts as stock.
bool countsInReports(dbf::Area& kartu, const store::ExcludedKinds& excluded);

// Calls `each` with the ledger on every counted row of the item and
// warehouse dated from `from` to `to` (an empty date leaves that end open),
// in date order. The ledger is left on the first row after the range (or
// after the pair).
void forEachCountedRow(dbf::Area& kartu, std::string_view kode, std::string_view gudang, const Date& from,
                       const Date& to, const store::ExcludedKinds& excluded,
                       const std::function<void(dbf::Area& kartu)>& each);

// The sum of MASUK - KELUAR over those rows.
double netMovement(dbf::Area& kartu, std::string_view kode, std::string_view gudang, const Date& from,
                   const Date& to, const store::ExcludedKinds& excluded);

// The day before and after a date.
Date dayBefore(const Date& d);
Date dayAfter(const Date& d);

}  // namespace bjadi::reports
