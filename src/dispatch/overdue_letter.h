// The overdue letter (LMEMO): delivery notes of the register not back after
// a number of days.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

struct OverdueRequest {
  std::string relasi;  // relation prefix (blank: all)
  int days = 2;        // SETUP "DURASI_SJ"
  Date today;
};

struct OverdueRow {
  std::string noSj, relasiName, memo, driverName;
  Date tgSj, memoDate;
  double boxes = 0;
};

// SETUP "DURASI_SJ" (2 when there is none).
int overdueDays();
// The register's notes in note order with no handover whose memorandum is
// dated on or before today less the days.
std::vector<OverdueRow> overdueRows(const OverdueRequest& request);
void overdueLetter(const OverdueRequest& request, const std::vector<OverdueRow>& rows, reports::PageSink& sink);

}  // namespace bjadi::dispatch
