// The tracking lists laid out: report pages (and the workbook of the notes
// not yet returned).
#pragma once

#include <vector>

#include "dispatch/tracking_lists.h"
#include "platform/sheet/workbook.h"
#include "reports/paged_report.h"

namespace bjadi::dispatch {

inline constexpr int kPendingWidth = 110, kUnsentGoodsWidth = 89, kUnsentNotesWidth = 78, kDeliveredWidth = 119,
                     kReturnedGoodsWidth = 78, kReceiptWidth = 235;

void pendingReport(const std::vector<PendingNote>& notes, int perPage, reports::PageSink& sink);
sheet::Workbook pendingWorkbook(const PendingRequest& request, const std::vector<PendingNote>& notes);

void unsentGoodsReport(const UnsentRequest& request, const std::vector<GoodsLine>& goods, reports::PageSink& sink);
void unsentNotesReport(const UnsentRequest& request, const std::vector<UnsentNote>& notes, reports::PageSink& sink);

void deliveredReport(const DeliveredRequest& request, const std::vector<DeliveredNote>& notes,
                     reports::PageSink& sink);
void returnedGoodsReport(const ReturnedGoodsRequest& request, const std::vector<GoodsLine>& goods,
                         reports::PageSink& sink);
// CETAKREALISASIKIRIM: the driver's name is read from the open KARYAWAN.
void receiptReport(const ReceiptRequest& request, const std::vector<ReceiptLine>& lines, reports::PageSink& sink);

}  // namespace bjadi::dispatch
