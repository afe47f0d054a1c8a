// The variance of a stock count: book stock at the count date against the
// counted quantity, per item over all warehouses (global) or per item and
// warehouse. The walk reads the tables of CountUse::Variance; the report
// lays the rows out by product group.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::counting {

struct VarianceRequest {
  bool perWarehouse = false;
  char branch = ' ';
  std::string kode, golongan;  // prefix filters
  std::string gudang;          // per warehouse: prefix with allWarehouses, else exactly
  bool allWarehouses = true;
  Date date;
  int perPage = 50;
  std::string branchName;
};

struct VarianceRow {
  std::string kode, nama, golongan, gudang;
  double harga4 = 0, dos = 0;
  double book = 0, counted = 0;
};

// The rows in the order they are collected (item code, then warehouse).
std::vector<VarianceRow> collectVariance(const VarianceRequest& request,
                                         const std::function<void(const std::string&)>& progress = {});

// The product groups in the order of "golong2" (from the open "GOLONG").
std::vector<std::string> productGroups();

// The report: heading lines, the rows of each group with the group's sums,
// the grand totals. Returns the width of the last heading line.
int varianceReport(const VarianceRequest& request, const std::vector<VarianceRow>& rows,
                   const std::vector<std::string>& groups, reports::PageSink& sink);

}  // namespace bjadi::counting
