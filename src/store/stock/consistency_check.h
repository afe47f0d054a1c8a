// The stock consistency check of a data directory: do the stored balances
// and item totals agree with what the ledger says?
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace bjadi::store {

struct StockCheckOptions {
  // The period directory whose balances MASTBRJ.JUMLAH follows. Empty: the
  // directory of LOGSETUP's DEFAULT row, else the only period directory.
  std::filesystem::path itemTotalPeriod;
};

// Checks every period directory under the data root (the root itself and each
// subdirectory holding a ledger), every balance/ledger family member in it:
//  - each balance JUMLAH equals the sum of MASUK - KELUAR over the ledger rows
//    of its item and warehouse that count as stock (opening balances are
//    ledger rows of form "SALDO"), less the pieces of unprinted, uncancelled
//    delivery-note drafts (DFT_SJ1/DFT_SJ2) and of imaginary returns not both
//    printed and approved (IMGNR_1/IMGNR_2), as the balance regeneration
//    computes it; a pair with ledger stock but no balance record, and a pair
//    with two balance records, are differences too;
//  - each MASTBRJ.JUMLAH equals the sum of its balances over every family
//    member (unsuffixed and every branch) of the item-total period: every
//    branch's movements change the one item master;
//  - every item of a balance row is in MASTBRJ.
// Returns one line per difference; empty when everything agrees.
// What a check says of a table another workstation holds exclusively.
inline constexpr std::string_view kHeldElsewhere = ": dipakai eksklusif di workstation lain, tidak diperiksa";

std::vector<std::string> checkStockConsistency(const std::filesystem::path& dataRoot,
                                               const StockCheckOptions& options = {});

}  // namespace bjadi::store
