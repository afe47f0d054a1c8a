// The walks of the stock cards over the open tables (see stock_card_tables.h
// for the aliases and orders): what is listed, in which order, with which
// running balance. The output lays the entries out.
#pragma once

#include "reports/card_output.h"
#include "reports/card_request.h"

namespace bjadi::reports {

// Per item and warehouse (KS): opening balance, the rows from the start
// date, the notes not yet printed, the comparison with the stored balance.
void perWarehouseCard(const CardRequest& request, CardOutput& out);

// Per item over all warehouses (KG).
void globalCard(const CardRequest& request, CardOutput& out);

}  // namespace bjadi::reports
