// The tables of the purchase reports (branch "P"'s set) and of the claim
// delivery notes (one branch's set):
//   purchases "MASTBRJ" (KODE), "Setup", "GOLONG" (golong2), "SUPLIER"
//             (KODE), "Kartu" and "Invoice" both by FORM+INVOICE
//   claims    "Stock" (KODE+GUDANG), "Kartu" (FORM+INVOICE), "Invoice"
//             (date), "Relasi" (RELASI), "MASTBRJ"
//             (KODE), "Setup"
#pragma once

namespace bjadi::reports {

// False (all closed, the operator told) when one cannot be opened.
bool openPurchaseTables();
bool openClaimTables(char branch);

}  // namespace bjadi::reports
