// What the stock per date reports ask for: STP (per item and warehouse, with
// the goods-in-transit value at the head office) and STPGB (up to ten
// warehouses of branch "P", one column each).
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::reports {

struct PerDateRequest {
  std::string fromCode, toCode;  // item code range (blank: open end)
  std::string gudang;            // warehouses beginning with it (blank: all)
  Date transitFrom;              // "Awal Dp": shipments after it count as in transit
  Date date;                     // the stock at the end of this day
  char branch = ' ';             // ' ' the unsuffixed set; 'P' adds the in-transit value
  bool valueLayout = true;
  std::string branchName;        // CABANG() of the branch
};

struct PerDateRow {
  std::string kode, gudang, nama, golongan;
  double q = 0, dos = 0, pak = 0, harga4 = 0;
  double transit = 0;  // the in-transit value summed up to this row
};

struct PerDateResult {
  std::vector<PerDateRow> rows;  // stock rows with a stock other than 0 at the date
  double sent = 0, received = 0;
};

// The walk over the open tables (see report_tables.h, PerDate).
PerDateResult stockPerDate(const PerDateRequest& request);

struct CombinedPerDateRequest {
  std::string kode;                  // items whose code begins with it
  Date date;
  std::vector<std::string> gudang;   // the ten warehouse fields (blanks skipped)
  int perPage = 55;
};

struct CombinedPerDateRow {
  std::string kode, nama, golongan;
  double dos = 0, pak = 0, total = 0;
  std::vector<double> perWarehouse;  // in the order of the chosen warehouses
};

// Branch "P" tables open (see report_tables.h, CombinedPerDate).
std::vector<CombinedPerDateRow> combinedStockPerDate(const CombinedPerDateRequest& request);
std::vector<std::string> chosenWarehouses(const CombinedPerDateRequest& request);

}  // namespace bjadi::reports
