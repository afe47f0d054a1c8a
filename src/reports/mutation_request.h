// What the mutation recapitulation (MT) asks for and what its walk finds:
// per item and warehouse the opening stock, the period's movements by class,
// the closing stock and its value.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::reports {

struct MutationRequest {
  std::string fromCode, toCode;  // item code range (blank: open end)
  std::string gudang;            // warehouses beginning with it (blank: all)
  Date from, to;
  int perPage = 50;              // items per page
  char branch = ' ';
};

// The movement columns, in report order.
enum MutationColumn {
  kProductionIn, kProductionOut, kTransferIn, kTransferOut, kBranchIn, kBranchOut, kSold, kReturned,
  kMutationColumns
};

struct MutationRow {
  std::string kode, gudang, nama;
  double harga = 0, dos = 0;
  double opening = 0, closing = 0, adjustment = 0;
  std::array<double, kMutationColumns> moves{};
};

// Adds a counted ledger row of the period to the row's columns, by its form.
void classifyMovement(std::string_view form, double masuk, double keluar, MutationRow& row);

// One entry per stock row of the code range, in item and warehouse order:
// the row when it is listed, nullopt when it is passed over (another
// warehouse, or no movement in the period and no closing stock).
using MutationEntries = std::vector<std::optional<MutationRow>>;

// The walk over the open tables (see report_tables.h, Recapitulation).
MutationEntries mutationRecap(const MutationRequest& request);

}  // namespace bjadi::reports
