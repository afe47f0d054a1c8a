// The stock-count adjustment: for every selected item and warehouse the
// difference counted - book at the count date becomes a ledger row of form
// "STOP" (OP "SO"), applied to the balance and the item total through
// UPDATESTOCK, so the balance ends at the counted quantity carried forward
// by the movements after the count date.
//
// Guard: while the book quantity of one item and warehouse is read and its
// difference appended, the ledger table is held under its file lock, so no
// other workstation can add or rewrite a ledger row in between; the balance
// then takes the difference under its own record lock like any movement.
// A transfer saved elsewhere during the run therefore either lands before
// the book is read (and is part of it) or after the row is written (and is
// a later movement); either way the balances end equal to the ledger. A
// second run for the same date finds the first run's rows in the book and
// writes nothing.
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

// Runs the adjustment over the tables of CountUse::Adjustment, then records
// the count date in the SETUP row "ADJUSTMENT". `progress` gets the item
// (and " " + warehouse) being worked on.
AdjustmentResult runAdjustment(const AdjustmentRequest& request,
                               const std::function<void(const std::string&)>& progress = {});

}  // namespace bjadi::counting
