// What the stock card forms ask for, shared by the per-warehouse card, the
// global card and the input history.
#pragma once

#include <string>

#include "platform/dbf/date.h"

namespace bjadi::reports {

struct CardRequest {
  std::string fromCode, toCode;  // item code range as typed (blank: open end)
  std::string gudang;            // warehouse as typed; blank matches blank warehouses only
  bool allWarehouses = false;    // "Semua Gudang": every warehouse
  Date start;                    // rows from this date on are listed
  bool cartons = false;          // "Output (Box)": quantities in cartons
  std::string form;              // form filter: rows whose FORM begins with it (blank: all)
  int perPage = 55;
  std::string branchName;        // CABANG() of the branch the report runs for
};

}  // namespace bjadi::reports
