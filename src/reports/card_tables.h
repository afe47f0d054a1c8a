// Opening the tables of the stock cards for one branch's table set, each
// under the alias and in the order the card walks read it:
//   "Stock"   balances, KODE+GUDANG
//   "Kartu"   ledger, KODE+GUDANG+date (per warehouse, history) or KODE+date (global)
//   "MASTBRJ" items, KODE (NAMA second)
//   "draft1"  drafted delivery notes, INVOICE; "draft2" their lines, KODE+GUDANG
//   "imgnr_1" imaginary notes, NOMOR; "imgnr_2" their lines, KODE+GUDANG
//   "invo"    document headers, FORM+INVOICE (global card, history)
//   "Relasi"  customers, RELASI;  "Setup" the setup rows
//   "RealHis" realisation history, FORM+NO_FORM (history)
#pragma once

#include "reports/card_output.h"

namespace bjadi::reports {

enum class CardTables { PerWarehouse, Global, History };

// Opens every table of the card for the branch (' ' = the unsuffixed set).
// False when one cannot be opened: the operator has been told, and every
// table is closed again.
bool openCardTables(CardTables which, char branch);

}  // namespace bjadi::reports
