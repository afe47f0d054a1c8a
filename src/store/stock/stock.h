// Stock balances and the item totals: the routines every screen that moves
// stock goes through. They work on the work areas of the process's session
// (bjadi::store::db()) under the aliases "Stock" (balances, index on
// GUDANG+KODE attached), "MASTBRJ" (index on KODE attached), "SETUP",
// "EXPED7" and "Invoice", and leave the caller's current area current.
//
// Each balance and item total is changed under its record lock and the
// change is added to the value the file holds while the lock is held, so
// workstations moving the same item at once never lose each other's pieces.
#pragma once

#include <string_view>

#include "platform/dbf/date.h"

namespace bjadi::store {

// Applies one movement: subtracts the pieces out from and adds the pieces in
// to the balance of (warehouse, item), creating the balance with in - out
// when it does not exist; the same change goes to MASTBRJ.JUMLAH when the
// item has a master record (a missing master record is skipped).
void UPDATESTOCK(std::string_view gudang, std::string_view kode, double keluar, double masuk);

// True when SETUP holds a row keyed by the item code, or by a prefix of it at
// least two characters long, blank-padded: the item may go below zero.
bool LOLOS(std::string_view kode);

// Adjusts the realised quantity (REALISASI) of the goods-not-loaded record of
// (delivery note, item) in EXPED7: minus subtracted, plus added. A missing
// record is left alone.
void UPDATEEXPED7(std::string_view invoice, std::string_view kode, double minus, double plus);

// Sets KIRIM of the document header with that number in "Invoice".
void UPDATETANGGALKIRIM(std::string_view invoice, const Date& tanggal);

}  // namespace bjadi::store
