// What the reports of the warehouse floor ask for and find, over one
// branch's table set:
//   RMS   per item: the period's movements by class, the closing stock, the
//         average monthly sales, the storage age and the turnover
//   SFSK  per item and warehouse: the computer stock, what delivery notes
//         booked out and not yet shipped, and the physical balance
//   KSFSK the same as a card of movements
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/product_groups.h"
#include "reports/shipment_request.h"

namespace bjadi::reports {

// ---- RMS ----
struct TurnoverRequest {
  std::string kode, gudang, relasi;  // prefixes (blank: all)
  Date from, to;
  bool withSales = true;  // "saldo 0": items without stock but with sales are listed too
  bool pieces = true;     // else cartons
  int perPage = 50;
  char branch = ' ';
  std::string branchCode;  // the branch's document code (setup row "CABANG" + branch)
};
// Opening through closing, in report order.
enum TurnoverColumn {
  kTurnOpening, kTurnProductionIn, kTurnProductionOut, kTurnBranchIn, kTurnBranchOut, kTurnSales, kTurnMonthSales,
  kTurnCodeTransfer, kTurnAdjustment, kTurnClosing, kTurnColumns
};
struct TurnoverRecord {
  ShipmentItem item;
  double harga = 0;
  std::array<double, kTurnColumns> q{};
  double closingPieces = 0, value = 0, average = 0, age = 0, turnover = 0;
  Date lastReceipt;
};
// Qualifying items, largest turnover first.
std::vector<TurnoverRecord> turnoverRecap(const TurnoverRequest& request);

// ---- SFSK, KSFSK ----
struct PhysicalRequest {
  std::string kode, gudang;
  Date from, to;
  int perPage = 50;
  char branch = ' ';
};
enum PhysicalColumn { kPhysOpening, kPhysDebit, kPhysCredit, kPhysClosing, kPhysNotShipped, kPhysPhysical, kPhysColumns };
struct PhysicalRecord {
  ShipmentItem item;
  std::string gudang;
  std::array<double, kPhysColumns> q{};  // pieces
};
struct PhysicalResult {
  std::vector<ProductGroup> groups;
  std::vector<PhysicalRecord> records;  // item and warehouse order
};
PhysicalResult physicalStock(const PhysicalRequest& request);

struct PhysicalEntry {
  Date tanggal;
  std::string number, text;  // 20 and 33 characters
  double debit = 0, credit = 0, cartonDebit = 0, cartonCredit = 0;
};
struct PhysicalCard {
  ShipmentItem item;
  std::string gudang;
  std::vector<PhysicalEntry> entries;     // the opening entry first, the drafts last
  std::vector<PhysicalEntry> notShipped;  // added back after the entries
};
std::vector<PhysicalCard> physicalCards(const PhysicalRequest& request);

}  // namespace bjadi::reports
