// The stock-count adjustment: for every selected item and warehouse the
// difference counted - book at the count date becomes a ledger row of form
// "STOP" (OP "SO"), added to the balance and the item total as a movement
// is, so the balance ends at the counted quantity carried forward
// by the movements after the count date.
//
// The run is one journalled save (store/stock/journalled_save.h): it is
// planned and made under the save lock, so no document is saved while the
// book quantities are read and the rows written, and a run cut short is
// finished by the next save or opening of the tables. A transfer saved
// elsewhere meanwhile waits for the lock and is then a later movement; the
// balances end equal to the ledger either way. A second run for the same
// date finds the first run's rows in the book and writes nothing.
#pragma once

#include <functional>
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
};

// "STOP" + the date as yyyymmdd.
std::string adjustmentNumber(const Date& date);

// Runs the adjustment over the tables of CountUse::Adjustment and records
// the count date in the SETUP row "ADJUSTMENT". `progress` gets the item
// (and " " + warehouse) being worked on.
AdjustmentResult runAdjustment(const AdjustmentRequest& request,
                               const std::function<void(const std::string&)>& progress = {});

}  // namespace bjadi::counting
