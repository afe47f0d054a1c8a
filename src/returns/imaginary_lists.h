// "Retur IMG belum Real" and "Kirim IMG belum Real": imaginary returns and
// imaginary shipments not yet realised, as report pages.
#pragma once

#include <functional>
#include <string>

#include "platform/dbf/dbf.h"
#include "reports/paged_report.h"

namespace bjadi::returns {

struct ImaginaryListRequest {
  bool shipments = false;  // false: returns ("KRCB-"); true: shipments ("KRCB+") of a relation
  std::string relasi;      // shipments: trimmed relation prefix
  Date from, to;
  int perPage = 50;
};

// Areas "Invoice" (FORM+INVOICE for returns, RELASI for shipments), "Kartu"
// (FORM+INVOICE), "MASTBRJ". `progress` is told each number read.
void listImaginary(reports::PageSink& sink, const ImaginaryListRequest& request,
                   const std::function<void(const std::string&)>& progress = {});

}  // namespace bjadi::returns
