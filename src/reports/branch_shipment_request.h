// What the head office's shipment and return reports ask for and what their
// walks find: shipments (JKRCB, RKRCB) and branch returns (RTCB) set against
// what the other side booked, and the shipped or returned quantities per item
// and destination or source (KRMCB, RRCB).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/date.h"

namespace bjadi::reports {

class BranchDocuments;

// ---- shipments against receipts (JKRCB, RKRCB) ----

struct ShipmentRequest {
  std::string kode;    // items whose code begins with it (blank: all)
  Date from, to;
  std::string relasi;  // relations beginning with it (blank: all)
  int perPage = 50;
};

struct ShipmentLine {
  std::string kode, nama, gudang;
  double dos = 0, harga4 = 0;
  double sent = 0, received = 0;             // pieces
  double sentValue = 0, receivedValue = 0;   // received at the receipt's own price
  Date receivedOn;                           // the latest receipt; empty when none
  bool unchecked = false;  // not found while some branch's tables are missing
};

struct ShipmentDocument {
  std::string form, number, relasi;
  Date tanggal;
  std::string memoGudang, memoDriver;  // the memoranda that followed it
  Date memoGudangOn, memoDriverOn;
  std::vector<ShipmentLine> lines;
};

struct ShipmentResult {
  std::vector<ShipmentDocument> docs;
  std::string missingBranches;  // "Tabel cabang tidak ada: ..." or empty
};

// The ledgers searched for receipts, in search order.
inline constexpr std::string_view kJournalBranches = "JSBDLUIHMKAOCNE";
inline constexpr std::string_view kRecapBranches = "JSBDLUIHMKAOCN";

// The shipments of the period in date order with their receipts.
ShipmentResult shipmentsAgainstReceipts(const ShipmentRequest& request, BranchDocuments& branches,
                                        std::string_view searched);

// ---- branch returns against their realisation (RTCB) ----

inline constexpr std::string_view kReturnBranches = "JSBDLUIHAOCKMN";

struct ReturnRequest {
  std::string number;      // return numbers beginning with it (blank: all)
  Date from, to;
  bool unrealisedOnly = true;
  bool values = false;     // readers with "\ACC" in their program codes
  int perPage = 50;
};

struct ReturnLine {
  std::string kode, nama;
  double harga4 = 0, returned = 0, realised = 0;
  Date realisedOn;
};

struct ReturnDocument {
  char branch = ' ';
  std::string number, remark;
  Date tanggal;
  std::vector<ReturnLine> lines;
};

struct ReturnResult {
  std::vector<ReturnDocument> docs;
  std::string missingBranches;
};

ReturnResult returnsAgainstRealisation(const ReturnRequest& request, BranchDocuments& branches);

// ---- shipped or returned per item and destination or source (KRMCB, RRCB) ----

enum class RecapKind { Shipments, Returns };

struct RecapRequest {
  RecapKind kind = RecapKind::Shipments;
  Date from, to;
};

// The column groups after TOTAL, in sheet order.
const std::vector<std::string>& recapGroups(RecapKind kind);

struct RecapRow {
  std::string kode, nama, golongan;
  int urutan = 99;
  double dos = 0, harga4 = 0;
  // Pieces and value per group: [0] TOTAL, then recapGroups(), then one for
  // documents no group takes.
  std::vector<double> qty, value;
};

struct RecapResult {
  std::vector<RecapRow> rows;  // by group order, then code
  bool unclassified = false;   // some document fell in no group
};

RecapResult branchRecap(const RecapRequest& request);

// The group of a return by its remark and number; -1 when none.
int returnSource(std::string_view ktr1, std::string_view number);
// The group of a shipment by its relation; -1 when none.
int shipmentDestination(std::string_view relasi);

// ---- the tables ----

enum class BranchReport { ShipmentJournal, ShipmentRecap, Returns, Recap };
// Opens the centre's tables and, for the comparisons, the branches'.
bool openBranchReportTables(BranchReport which, BranchDocuments& branches);

}  // namespace bjadi::reports
