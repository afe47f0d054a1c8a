// What the shipment recapitulations of the central warehouse (the table set
// of branch "P") ask for and what their walks find:
//   D4   per item: opening, branch orders, production, shipments and returns
//        per destination, closing (18 quantities, pieces)
//   D42  per group and item: production, branch orders, local shipments
//   D44  (menu "D43") per group and item of one warehouse: the movements by
//        kind and the shipments per branch
//   EVKR per group and item: branch shipments last year, this year, by month
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/dbf/date.h"
#include "reports/product_groups.h"

namespace bjadi::reports {

// ---- D4 ----
struct D4Request {
  std::string kode;  // items whose code begins with it (blank: all)
  Date from, to;
  int perPage = 55;
};
enum D4Column {
  kD4Opening, kD4Orders, kD4Production,
  kD4Shipped, kD4ShippedTotal = kD4Shipped + 6,
  kD4Returned, kD4ReturnedTotal = kD4Returned + 6,
  kD4Closing, kD4Columns
};
// The destination columns of D4, in report order.
enum D4Destination { kJakarta, kSurabaya, kBandung, kSumatra, kSolo, kExport };
struct ShipmentItem {
  std::string kode, nama, golongan;
  double dos = 0;
};
struct D4Row {
  ShipmentItem item;
  std::array<double, kD4Columns> q{};
};
// The destination column of a ledger row (-1: none).
int d4Destination(std::string_view form, std::string_view relasi);
std::vector<D4Row> d4Recap(const D4Request& request);

// ---- D42 ----
struct D42Request {
  std::string kode;
  Date from, to;
  int perPage = 50;
};
enum D42Column {
  kD42Production, kD42Orders, kD42Jakarta, kD42Surabaya, kD42Bandung, kD42Padang, kD42Sumatra, kD42Solo, kD42Ibt,
  kD42Total, kD42Columns
};
struct D42Row {
  ShipmentItem item;
  std::array<double, kD42Columns> q{};
};
int d42Destination(std::string_view form, std::string_view relasi);
struct GroupedRows42 {
  std::vector<ProductGroup> groups;  // GOLONG's, then "LAIN-LAIN " for the rest
  std::vector<D42Row> rows;          // listed rows in code order; golongan is the group's code
};
GroupedRows42 d42Recap(const D42Request& request);

// ---- D44 ----
struct D44Request {
  std::string kode;
  std::string gudang = "A";  // warehouses beginning with it
  Date from, to;
  int perPage = 50;
};
enum D44Column {
  kD44Opening, kD44Returns, kD44Repacking, kD44Production, kD44Orders,
  kD44Jakarta, kD44Surabaya, kD44Bandung, kD44Padang, kD44Palembang, kD44Medan, kD44Jateng, kD44Ibt, kD44Export,
  kD44Relasi, kD44Total, kD44Pending, kD44Adjustment, kD44Closing, kD44Columns
};
struct D44Row {
  ShipmentItem item;
  std::array<double, kD44Columns> q{};
};
int d44Destination(std::string_view relasi);
// Adds a counted ledger row to the item's columns, by its form.
void d44Classify(std::string_view form, std::string_view relasi, double masuk, double keluar, bool beforePeriod,
                 D44Row& row);
struct D44Result {
  std::vector<ProductGroup> groups;
  std::vector<D44Row> rows;  // in the order first met
};
D44Result d44Recap(const D44Request& request);

// ---- EVKR ----
struct EvkrRequest {
  std::string fromCode, toCode;  // trimmed codes, compared over their length
  int year = 0;
  bool cartons = true;  // "B"; "Q" pieces
  int perPage = 55;
};
struct EvkrRow {
  ShipmentItem item;
  double lastYear = 0, thisYear = 0;
  std::array<double, 12> months{};
};
struct EvkrResult {
  bool anyDocument = false;  // a document from the previous year on (else the form comes back)
  std::vector<ProductGroup> groups;  // GOLONG's, then "GOL. BARU " for the rest
  std::vector<EvkrRow> rows;         // code order; golongan is the group's code
};
EvkrResult evkrRecap(const EvkrRequest& request);

}  // namespace bjadi::reports
