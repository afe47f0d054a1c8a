// The rules every stock card applies to the open tables: which items are in
// the range, which ledger rows are left out, the unit divisor, a row's
// description, and the number columns. The tables are the work areas of
// store::db(): "MASTBRJ" (order KODE), "Relasi" (order RELASI), "Setup".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"
#include "reports/card_request.h"
#include "store/stock/stock_kinds.h"

namespace bjadi::reports {

// Calls `each` with the item area on every item of the request's code range,
// in code order: from the first code at or after the from-code up to the last
// code that, compared over the length of the to-code, is not above it.
void forEachItem(const CardRequest& request, const std::function<void(dbf::Area& item)>& each);

// True when the form passes the filter (blank filter: every form).
bool formPasses(std::string_view form, std::string_view filter);

// The divisor of every quantity: the item's DOS for carton output, else 1.
double unitDivisor(dbf::Area& item, bool cartons);

// The excluded document kinds as the "Setup" area holds them.
store::ExcludedKinds excludedKinds();

// The description of a ledger row: for forms beginning with "JUAL" or
// "KRCB" whose relation is in RELASI, the first 20 characters of its name;
// otherwise `otherwise`. Always 20 characters wide, so the columns after it
// stay in place.
std::string rowDescription(std::string_view form, std::string_view relasi, std::string_view otherwise);

// Number columns: " 999999999" (whole units), " 9999999.99", and a mask of
// the caller's own with the leading blank.
std::string qtyColumn(double v);
std::string priceColumn(double v);
std::string masked(double v, std::string_view mask);

// "dd-mm-yyyy s/d dd-mm-yyyy", the period line of report headings.
std::string periodText(const Date& from, const Date& to);

// The key of a code padded to the field width (KODE 10, GUDANG 4).
std::string kodeKey(std::string_view kode);
std::string gudangKey(std::string_view gudang);

}  // namespace bjadi::reports

namespace bjadi::reports {

// The letters of a workbook column, 1 = "A".
std::string columnLetter(int column);

}  // namespace bjadi::reports
