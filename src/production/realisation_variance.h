// HP3, HP4, HP5: what production delivered against what the warehouse
// realised. Every note line (from the production database for HP3, from
// the production archive REALHIS/REAL for HP4 and HP5) is paired with its
// "PROD+" ledger row of branch P (the realisation of the line's position);
// a line without one shows an empty realisation date and 0 realised.
// Variance = realised - produced, in pieces or in boxes, and its value at
// the produced item's HARGA4.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "platform/sheet/workbook.h"
#include "platform/sql/sql.h"
#include "reports/paged_report.h"

namespace bjadi::production {

struct VarianceRequest {
  std::string kind = "LHP";  // "LHP" (job) or "LHPN" (non job)
  std::string code;          // item code prefix (blank: all; HP4 takes "AA62")
  Date from, to;
  bool unrealisedOnly = false;  // "Belum Realisasi"
  bool inBoxes = false;         // "Dalam Box"
  bool values = true;           // false: the warehouse department, who sees no prices
  int perPage = 50;
};

struct VarianceLine {
  Date noteDate, realisedOn;
  std::string code, name, received, receivedName, note, job;
  double produced = 0, realised = 0;  // pieces
  double perBox = 0;                  // pieces in a box (0: none known)
  double price = 0;                   // HARGA4 of the produced item
  bool isRealised = false;

  double variance() const { return realised - produced; }
  // A quantity as the report shows it: pieces, or boxes when asked.
  double shown(double pieces, bool inBoxes) const { return !inBoxes ? pieces : perBox == 0 ? 0 : pieces / perBox; }
};

// The codes the variance reports read at all: finished goods only.
bool varianceCode(const std::string& code, bool archive);

// Opens MASTBRJ, SETUP and branch P's ledger as "Kartu"; with `archive` also
// REALHIS, REAL and STOBRJ. False when an open was given up.
bool openVarianceTables(bool archive);

// HP4's request as it reads: an empty code prefix takes the "AA62" items.
VarianceRequest recapRequest(VarianceRequest request);

// HP3: the note lines of the kind dated in the period, read with bound
// values; throws sql::Error when the server fails half-way.
std::vector<VarianceLine> noteVarianceLines(sql::Connection& db, const VarianceRequest& request);
// HP4, HP5: the archive lines of the kind with form dates in the period
// (HP4 also by code prefix), produced pieces converted from the archive's
// three units.
std::vector<VarianceLine> archiveVarianceLines(const VarianceRequest& request, bool byCode);

// "VARIAN REALISASI HASIL PRODUKSI (DETAIL)": one row per line, the total.
int varianceDetailWidth(const VarianceRequest& request);
void varianceDetailReport(const VarianceRequest& request, const std::vector<VarianceLine>& lines,
                          reports::PageSink& sink);
sheet::Workbook varianceDetailWorkbook(const VarianceRequest& request, const std::vector<VarianceLine>& lines);

// "VARIAN REALISASI HASIL PRODUKSI (REKAP)": per item, in boxes and pieces.
int varianceRecapWidth();
void varianceRecapReport(const VarianceRequest& request, const std::vector<VarianceLine>& lines,
                         reports::PageSink& sink);

}  // namespace bjadi::production
