// The realisation of production's requests for finished goods ("PMBBJ",
// "PMBJN") without its screen: the request lines read from the production
// database, what earlier realisations issued per line, and the save.
//
// A realisation is a document "PROD-" numbered from the SETUP counter
// "REAL" + kind; each line with a quantity takes it out of its warehouse in
// branch P's stock, its row carrying the request number (NOTA) and the
// request line's position (URUTAN). A request may be realised in several
// documents, never beyond what was requested: the save reads the earlier
// realisations again under the save lock and refuses a line that would
// pass the request, so two workstations cannot issue one request twice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "entry/document_number.h"
#include "platform/dbf/date.h"
#include "platform/sql/sql.h"
#include "store/stock/movement_save.h"

namespace bjadi::production {

struct RequestLine {
  std::string number;     // request number, 10
  std::string job;        // no_jop, 10
  std::string requested;  // kode, 10
  std::string issued;     // the item issued, 10
  std::string warehouse;  // 4
  double quantity = 0;    // to issue now
  std::string unit, requestedUnit, remark, machine, costCentre;
  double requestedQty = 0, realisedBefore = 0, price = 0;
  int position = 0;
  Date date;

  double open() const { return requestedQty - realisedBefore; }
};

// The request headers of the kind whose number begins with `prefix`.
sql::Result requestHeaders(sql::Connection& db, const std::string& kind, const std::string& prefix);
// The request's lines (warehouse = the header's warehouse argument), each
// with what earlier realisations issued (from the open "Kartu") and the
// quantity to issue limited to what is open and to the warehouse's stock.
std::vector<RequestLine> readRequest(sql::Connection& db, const std::string& kind, const std::string& number,
                                     const std::string& warehouse);
// What an earlier realisation document issued for a request line.
struct EarlierIssue {
  std::string document;  // the realisation's number
  Date date;
  double quantity = 0;
  std::string item, warehouse, remark;
};
// The earlier realisations of a request line, from the open "Kartu".
std::vector<EarlierIssue> earlierIssues(const std::string& number, int position);
// Pieces earlier realisations issued for a request line.
double issuedBefore(const std::string& number, int position);
// The machine's NAMAM (open "MESIN") and the cost centre's NAMA (open
// "center"); blank when absent.
std::string machineName(const std::string& code);
std::string costCentreName(const std::string& code);
// Balance of an item in a warehouse of the open "Stock" (0 without a record).
double stockOf(const std::string& warehouse, const std::string& code);

// The SETUP counter key of the kind's realisations.
std::string requestCounterKey(const std::string& kind);

// Saves the lines with a quantity as a new document under the next number
// of the counter; nothing when refused (docNumber.after shows why).
std::optional<std::string> saveRequestRealisation(const std::string& kind, const Date& date,
                                                  const std::string& warehouse,
                                                  const std::vector<RequestLine>& lines,
                                                  const std::string& operatorNik, entry::DocumentNumber& docNumber,
                                                  store::MovementSaveHooks hooks);

}  // namespace bjadi::production
