// The derived quantities of the "Generate" group besides the balances:
// delivered pieces of sales orders, the confirmed quantities of damaged-
// goods notes from the work-in-process issue records, and the customer
// block marks. Each works on tables the caller has opened in the process's
// work areas and writes record by record under record locks.
#pragma once

#include <cstddef>

namespace bjadi::maintenance {

// ORDER.KIRIM of every sales-order line = Σ KELUAR of the ledger rows of
// the delivery notes ("JUAL+" headers with an order number in NOMOR) for
// that order and item; 0 for lines nothing was delivered against. Each line
// is written once with its final value. Areas: "Invoice" and "Kartu" (an
// index on FORM+INVOICE attached), "ORDER". Returns the lines changed.
std::size_t generateOrderDeliveries();

// For every damaged-goods note not yet realised: each "MTAGJ" issue record
// of KWIP whose NOMOR is the note's number fills KELUAR of the note's row
// at its URUT when that is still 0, and a note with a row filled is marked
// "SUDAH REALISASI". The balance is not touched: the note took its pieces
// out when it was saved. Areas (branch P): "Invoice" (FORM+INVOICE),
// "Kartu" (FORM+INVOICE+URUTAN), "KWIP" (FORM+NOMOR). Returns the rows filled.
std::size_t generateDamagedIssues();

// RELASI.TEMPO3 = DBLOKIR.BLOKIR for every listed customer in RELASI.
// Areas: "Relasi" (index on RELASI), "DBLOKIR". Returns the customers set.
std::size_t applyCustomerBlocks();

}  // namespace bjadi::maintenance
