// What the stock on hand reports ask for: STA (one line per item, summed
// over the chosen warehouses, with the sales average) and STPG (one line per
// item and warehouse).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/product_groups.h"

namespace bjadi::reports {

struct BalanceRequest {
  bool perWarehouse = false;  // STPG
  std::string kode;           // items whose code begins with it (blank: all)
  std::string gudang;         // warehouse field
  int sortColumn = 1;         // 1: by code; n: the record's n-th value, largest first
  bool cumulative = true;     // STA: warehouses beginning with the field (else exactly it)
  bool includeEmpty = false;  // "Stock Kosong": list items without stock too
  int perPage = 50;
  bool valueLayout = true;    // values and prices (readers outside the warehouse division)
  std::string branchTitle;    // the branch's name for titles (setup row "KDCB-" + branch)
  Date today;
};

// One listed line.
struct BalanceRecord {
  std::string kode, nama;
  double dos = 0, pak = 0, harga = 0, harga1 = 0, harga2 = 0, hpp = 0, harga4 = 0;
  std::string golongan;
  std::string gudang;  // STPG
  double q = 0;        // pieces
  double sales = 0;    // STA: the net sales of the window / 3 (a month's average)
  std::string patron;  // parent code
};

struct BalanceResult {
  bool anyItem = false;  // something in the code range at all (else the form comes back)
  Date salesFrom, salesTo;
  std::vector<BalanceRecord> records;  // sorted
  std::vector<ProductGroup> groups;    // in display order
};

// The walk over the open tables (see report_tables.h, OnHand).
BalanceResult collectBalances(const BalanceRequest& request);

// The "Sort Kolom" value n of a record (1-based, in the order of the fields above).
std::variant<double, std::string> sortValue(const BalanceRecord& r, bool perWarehouse, int n);

}  // namespace bjadi::reports
