// What the shipment arrival recapitulation (MTNEW) asks for and what its walk
// finds: per item and warehouse of the head office the opening stock,
// production results, transfers, the shipments per destination still under
// way or arrived, and the closing stock.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::reports {

struct ArrivalRequest {
  std::string fromCode, toCode;  // item codes beginning with / up to (blank: open end)
  std::string gudang;            // warehouses beginning with it (blank: all)
  Date from, to;
  int perPage = 50;              // kept for the form; the workbook has no pages
};

// The destinations, in column order; the last two are sales to the Batam
// site and every other relation.
inline constexpr int kDestinations = 18;
inline constexpr int kBatam = 16, kOtherDestination = 17;
struct Destination {
  const char* heading;
  const char* relationPrefix;  // nullptr for the last two
};
extern const std::array<Destination, kDestinations> kArrivalDestinations;

// The destination of a shipment's relation: the first prefix it begins with,
// else the other relations (never the Batam site).
int destinationOf(std::string_view relasi);

// Figures in pieces; cartons are pieces / DOS (0 when DOS is 0).
struct ArrivalRow {
  std::string kode, nama, gudang;
  double dos = 0;
  double opening = 0, production = 0, transferIn = 0, transferOut = 0, closing = 0;
  std::array<double, kDestinations> underWay{}, arrived{};
  // Shipped but not decidable: not found in any branch whose tables are
  // there while some branch's tables are missing.
  double unchecked = 0;
};

struct ArrivalResult {
  std::vector<ArrivalRow> rows;
  std::string missingBranches;  // "Tabel cabang tidak ada: ..." or empty
};

// The branches whose headers the arrival test searches, in order; the head
// office's own headers come first (for the distributor's receipts).
inline constexpr std::string_view kArrivalHeaderBranches = "PJSBDULIHMKAOCN";

// Opens the report's tables; false (all closed, the operator told) when one
// that must be there cannot be opened.
class BranchDocuments;
bool openArrivalTables(BranchDocuments& branches);

// The walk over the open tables.
ArrivalResult arrivalRecap(const ArrivalRequest& request, BranchDocuments& branches);

}  // namespace bjadi::reports
