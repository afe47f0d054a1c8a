// Goods a ledger row booked out that have not left yet: a delivery note or
// a branch shipment not handed to a driver. The header of the row must be
// current in "invo"; "memdrv2" (lines of driver memoranda, by INVOICE) and
// "memTMP" (numbers that count as shipped) must be open.
#pragma once

#include "platform/dbf/dbf.h"

namespace bjadi::reports {

// True when the ledger's current row counts as booked out but not shipped
// in the reports of `branch` (' ' = the unsuffixed set).
bool bookedOutNotShipped(dbf::Area& kartu, char branch);

}  // namespace bjadi::reports
