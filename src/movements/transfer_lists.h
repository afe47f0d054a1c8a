// Reads the transfers of a period for the lists: those still in transit and
// each transfer beside its realisation. Works on the open "Invoice",
// "Kartu" and "MASTBRJ" areas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "movements/transfer_forms.h"

namespace bjadi::movements {

// Outgoing transfers dated from..to (in date order) that have no
// realisation row; items restricted to codes beginning with codeFilter.
std::vector<OpenTransfer> openTransfers(const std::string& codeFilter, const Date& from, const Date& to);

// Outgoing transfers dated from..to whose number and sender begin with the
// filters, every outgoing row with its realisation row (by line number).
// `progress` is told each number and row key as it is read.
std::vector<TransferWithRealisation> transfersWithRealisation(
    const Date& from, const Date& to, const std::string& numberFilter, const std::string& senderFilter,
    const std::function<void(const std::string&)>& progress = {});

}  // namespace bjadi::movements
