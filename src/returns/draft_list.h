// "Retur Belum Realisasi": return drafts not yet realised, as report pages.
#pragma once

#include <string>

#include "platform/dbf/dbf.h"
#include "reports/paged_report.h"

namespace bjadi::returns {

struct DraftListRequest {
  Date from, to;
  std::string relasi, tipe, sales;  // trimmed filters; empty matches all
  int perPage = 50;
};

// Areas "DRAFTR1" (date order), "DRAFTR2" (by NOMOR), "Relasi", "MASTBRJ".
void listOpenDrafts(reports::PageSink& sink, const DraftListRequest& request);

}  // namespace bjadi::returns
