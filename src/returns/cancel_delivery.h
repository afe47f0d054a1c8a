// Cancelling a printed delivery note: the document and its ledger rows stay
// but are flagged (BATAL), the header records the reason, the date and the
// operator, the shipped pieces go back into the balances, a conversion's
// incoming side is cancelled with its outgoing side, and a sale's
// receivable is reversed.
//
// Works on the open areas "Invoice" (the number index and FORM+INVOICE
// attached), "Kartu" (FORM+INVOICE), "Stock", "MASTBRJ", "SETUP" and, for
// sales, "PIUTANG" (index on NOTA attached).
#pragma once

#include <string>

#include "platform/dbf/dbf.h"

namespace bjadi::returns {

inline constexpr std::string_view kSaleForm = "JUAL+";
inline constexpr std::string_view kConversionOut = "KNVS-";
inline constexpr std::string_view kConversionIn = "KNVSX";
inline constexpr std::string_view kReversalText = "SRT JLN DIBATALKAN";

// A delivery note ships goods out: its rows (area "Kartu") take pieces out
// and bring none in. Returns, receipts and adjustments are not cancelled
// here: that would take their goods back out and leave their credit.
bool isDeliveryNote(dbf::Area& header);

// Why the header (the current record of `header`) may not be cancelled;
// empty when it may. `adjustment` is the last stock-count adjustment date.
std::string cancelRefusal(dbf::Area& header, const Date& adjustment);

struct CancelRequest {
  std::string number, reason, operatorNik;
  std::string kdcb;  // branch prefix written to the receivable's reversal
  Date adjustment;
};

// Cancels the first document with that number, whatever its form, as one
// journalled save (store/stock/journalled_save.h): all of it is made or,
// after a workstation died half-way, finished by the next one. The header
// is checked again under the save lock, so of two workstations cancelling
// the same note one does it and the other is refused with "Surat Jalan
// sudah dibatalkan". Only a row that counted as stock gives pieces back.
// Empty on success, else the refusal (nothing changed).
std::string cancelDeliveryNote(const CancelRequest& request);

// The cancellation stamp of KTR2: "dd-mm-yyyy/" + personnel number.
std::string cancelStamp(const Date& day, const std::string& operatorNik);

}  // namespace bjadi::returns
