// What the purchase reports and the claim delivery notes ask for and find:
//   LPBL   per group and item: bought, returned and net quantity, cartons
//          and value of the purchase receipts ("BPB...") and purchase
//          returns ("RETB...") of branch "P" in a period
//   DPBL   every receipt and return line of a period
//   KLAIM3 the delivery notes of the sales of a period, one page each
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "platform/dbf/dbf.h"
#include "reports/product_groups.h"
#include "reports/shipment_request.h"

namespace bjadi::reports {

// The purchase value of `q` pieces of the ledger's current line: its price
// less the line's two discounts, then the document's two (in percent).
double purchaseValue(double q, dbf::Area& line, dbf::Area& header);

// ---- LPBL ----
struct PurchaseRequest {
  std::string supplier;          // supplier codes beginning with it (blank: all)
  std::string fromCode, toCode;  // compared over their own length (blank: open)
  Date from, to;
  int perPage = 50;
};
// Bought, returned and net: quantity, cartons, value.
enum PurchaseSum {
  kBoughtQty, kReturnedQty, kNetQty, kBoughtBox, kReturnedBox, kNetBox, kBoughtValue, kReturnedValue, kNetValue,
  kPurchaseSums
};
struct PurchaseItem {
  ShipmentItem item;
  double averagePrice = 0;  // HRG_RATA
  std::array<double, kPurchaseSums> sums{};
};
struct PurchaseResult {
  std::vector<ProductGroup> groups;  // GOLONG's, then any other group met (its code as its name)
  std::vector<PurchaseItem> items;   // code order
};
PurchaseResult purchaseRecap(const PurchaseRequest& request);

// ---- DPBL ----
struct PurchaseDetailRequest {
  std::string fromCode, toCode;
  Date from, to;
  int perPage = 50;
  bool valueLayout = false;  // prices and values (accounting)
};
struct PurchaseDetailLine {
  bool firstOfDocument = false;
  Date tanggal;
  std::string invoice, supplier, supplierName, nota, kode, nama, unit;
  double quantity = 0, harga = 0, value = 0;  // value: negative for a return
};
std::vector<PurchaseDetailLine> purchaseDetail(const PurchaseDetailRequest& request);

// ---- KLAIM3 ----
struct ClaimRequest {
  char branch = ' ';
  Date from, to;
};
struct ClaimLine {
  std::string kode, nama;
  double box = 0, pak = 0, keluar = 0, harga = 0;
};
struct ClaimNote {
  std::string invoice, nomor, sales, relasi, ktr1, ktr2, tipe, gudang;
  Date tanggal, tempo, pesan, kirim;
  std::string nama, alamat, telp, kota, propinsi;  // of the relation (blank when unknown)
  std::vector<ClaimLine> lines;
};
std::vector<ClaimNote> claimNotes(const ClaimRequest& request);

}  // namespace bjadi::reports
