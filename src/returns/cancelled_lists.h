// The two lists of the "PEMBATALAN" menu as report pages: delivery notes
// cancelled in a period, and delivery notes not yet printed.
#pragma once

#include <string>

#include "platform/dbf/dbf.h"
#include "reports/paged_report.h"

namespace bjadi::returns {

struct PeriodList {
  Date from, to;
  int perPage = 55;
  std::string relasi;  // filter of the unprinted list (trimmed; empty matches all)
};

// Documents dated from..to whose BATAL is set, with their value and who
// cancelled them. Areas: "Invoice" (date order), "Kartu" (FORM+INVOICE),
// "KARYAWAN".
void listCancelled(reports::PageSink& sink, const PeriodList& request);

// Unprinted drafts (areas "Invoice" = DFT_SJ1 in date order, "Kartu" =
// DFT_SJ2 by number), then unprinted documents of the working set that have
// draft lines (areas "Inv" in date order, "Krt" by FORM+INVOICE); "Relasi",
// "MASTBRJ".
void listUnprinted(reports::PageSink& sink, const PeriodList& request);

// The first 20 characters of the employee's name (KARYAWAN), the first 30 of
// the relation's (Relasi); blanks when unknown.
std::string CNMK(std::string_view nik);
std::string CNMR(std::string_view relasi);

}  // namespace bjadi::returns
