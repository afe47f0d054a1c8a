// The stock-count adjustment: for every selected item and warehouse the
// difference counted - book at the count date becomes a ledger row of form
// "STOP" (OP "SO"), and the balance is set to the counted quantity carried
// forward by the movements after the count date (what the ledger holds with
// the new row), whatever it held before.
//
// The run is one journalled save (store/stock/journalled_save.h): it is
// planned and made under the save lock, so no document is saved while the
// book quantities are read and the rows written, and a run cut short is
// finished by the next save or opening of the tables. A document saved
// elsewhere afterwards reads the new adjustment date under the same lock
// and is refused when dated on or before it. A second run for the same
// date finds the first run's rows in the book and writes nothing.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/dbf/date.h"

namespace bjadi::counting {

inline constexpr std::string_view ADJUSTMENT_FORM = "STOP";

struct AdjustmentRequest {
  char branch = ' ';          // ' ' = the unsuffixed set
  std::string kode, gudang;   // prefix filters (blank: all)
  Date date;                  // the count date
  std::string operatorNik;
};

struct AdjustmentResult {
  int rows = 0;               // adjustment rows written
  bool headerWritten = false;
  std::map<std::string, int> zeroed;  // warehouse -> balances it sets from non-zero to 0
};

// What the run would do as the tables stand, writing nothing.
AdjustmentResult previewAdjustment(const AdjustmentRequest& request);

// "3 saldo di GD01, 1 saldo di GD02" for the question before a run over
// every warehouse; "" when none becomes 0.
std::string zeroedText(const AdjustmentResult& result);

// "STOP" + the date as yyyymmdd.
std::string adjustmentNumber(const Date& date);

// Runs the adjustment over the tables of CountUse::Adjustment and records
// the count date in the SETUP row "ADJUSTMENT". `progress` gets the item
// (and " " + warehouse) being worked on.
AdjustmentResult runAdjustment(const AdjustmentRequest& request,
                               const std::function<void(const std::string&)>& progress = {});

}  // namespace bjadi::counting
