// Stock counting: the entries of the "STOCK OPNAME" menu group.
//
//   OP1   "Input Tag"               enter a count tag or correct a saved one
//   OP11  "Sj dibuat Tag"           a tag made from a saved document's rows
//   OP2   "Cetak Data"              the count listings
//   OP3   "Variance"                book stock against the count
//   OP4   "Hapus Tag"               deletes every tag of the branch
//   OP5   "Ajustmen"                turns the differences into ledger rows
//   OPS1  "Rekap Stock per Gudang"  book-stock snapshot per item and warehouse
//
// Each takes no arguments, opens and closes its own tables and returns to
// the menu.
#pragma once

namespace bjadi::counting {

void OP1();
void OP11();
void OP2();
void OP3();
void OP4();
void OP5();
void OPS1();

}  // namespace bjadi::counting
