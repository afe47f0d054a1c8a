// The head office's shipment and return reports laid out: the shipment
// journal (JKRCB, 170 characters) and recap (RKRCB, 140), the return journal
// (RTCB, 177 with values, 135 without) as report files and workbooks, and
// the recaps per destination or source (KRMCB, RRCB) as workbooks.
#pragma once

#include "platform/sheet/workbook.h"
#include "reports/branch_shipment_request.h"
#include "reports/paged_report.h"

namespace bjadi::reports {

inline constexpr int kShipmentJournalWidth = 170;
inline constexpr int kShipmentRecapWidth = 140;
int returnJournalWidth(const ReturnRequest& request);

void shipmentJournalReport(const ShipmentRequest& request, const ShipmentResult& result, PageSink& sink);
sheet::Workbook shipmentJournalWorkbook(const ShipmentRequest& request, const ShipmentResult& result);

// Per item over every document, in code order: pieces and cartons sent and
// received, valued at the item's price on both sides.
struct ShippedItem {
  std::string kode, nama;
  double dos = 0, harga4 = 0, sent = 0, received = 0;
};
std::vector<ShippedItem> shipmentItems(const ShipmentResult& result);
void shipmentRecapReport(const ShipmentRequest& request, const ShipmentResult& result, PageSink& sink);
sheet::Workbook shipmentRecapWorkbook(const ShipmentRequest& request, const ShipmentResult& result);

void returnJournalReport(const ReturnRequest& request, const ReturnResult& result, PageSink& sink);
sheet::Workbook returnJournalWorkbook(const ReturnRequest& request, const ReturnResult& result);

sheet::Workbook branchRecapWorkbook(const RecapRequest& request, const RecapResult& result);

}  // namespace bjadi::reports
