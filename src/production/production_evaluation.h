// EVLHP, EVLHP2: the year's production per item and month, read from the
// ledger of branch P (forms beginning "PROD", "MTSAB" or "BPB", and "RETBL"
// for EVLHP2; MASUK - KELUAR), grouped under the item groups of GOLONG
// (an item of a group GOLONG lacks under "GOLONGAN BARU").
//  - EVLHP: 1 January of the date's year to the date; per month the
//    quantity (boxes or pieces) and its value at HARGA4 in thousands.
//  - EVLHP2: per month this year's figure (boxes, pieces or value) beside
//    last year's, last year counted up to the same day.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/paged_report.h"

namespace bjadi::production {

struct EvaluationRequest {
  std::string fromCode, toCode;  // item code range (the end a prefix)
  Date date;                     // the last day counted
  char output = 'B';             // 'B' boxes, 'Q' pieces, 'V' value in thousands (EVLHP2)
  bool lastYear = false;         // EVLHP2
  int perPage = 50;
};

struct EvaluationRow {
  struct {
    std::string kode, nama, golongan;
    double dos = 0, harga4 = 0;
  } item;
  std::array<double, 12> pieces{}, lastYearPieces{};  // per month
};

// The first day counted; the day and month of `day` in `year` (29 February
// falls back to the 28th), which for last year is where EVLHP2 stops.
Date evaluationStart(const EvaluationRequest& request);
Date sameDayIn(int year, const Date& day);

// Opens MASTBRJ, GOLONG and branch P's ledger as "Kartu".
bool openEvaluationTables();

// The items with any movement counted, in code order.
std::vector<EvaluationRow> evaluationRows(const EvaluationRequest& request);

int evaluationWidth();
void evaluationReport(const EvaluationRequest& request, std::vector<EvaluationRow> rows, reports::PageSink& sink);

}  // namespace bjadi::production
