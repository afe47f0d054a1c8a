// The "Generate" group of the maintenance menu.
//
//   PKM      "Stock"        balances of a range of items from the ledger
//   PKMB     "Stock Baru"   balances of an item in a warehouse
//   PKO      "Sales Order"  delivered pieces of the sales orders
//   GNPBJR   "NPBJR"        confirmed quantities of damaged-goods notes
//   BLOKREL  "Blockir"      customer block marks
#pragma once

namespace bjadi::maintenance {

void PKM();
void PKMB();
void PKO();
void GNPBJR();
void BLOKREL();

}  // namespace bjadi::maintenance
