// The delivery evaluation (EVAMEM): every delivery note, branch delivery
// and branch return of a period with the date of each stage it passed,
// its value, boxes and where it stands now.
#pragma once

#include <string>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::dispatch {

struct EvaluationRequest {
  std::string relasi;  // relation prefix (blank: all)
  Date from, to;
  int perPage = 50;
};

struct EvaluationRow {
  std::string relasi, nama, kota, invoice, orderNumber;
  Date tanggal, pesan;
  Date admin, driver, back, receivables, billed, paid;  // the stage dates
  std::string paidNumber;
  double value = 0, boxes = 0;
  std::string status;
  std::string administrativeReturn;  // KTR1 + NOMOR_ID of an administrative return
  std::string armada, sopir, driverName;
  std::string carrierNumber, carrierName;
  double age = 0;  // days from the note to the driver memo
};

// The walk over the tables openMemoTables opened.
std::vector<EvaluationRow> evaluationRows(const EvaluationRequest& request);

}  // namespace bjadi::dispatch
