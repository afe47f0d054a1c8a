// Reading the entries of a stock card from the open tables: ledger rows
// ("Kartu"), drafted delivery notes not yet printed ("draft1"/"draft2") and
// open imaginary notes ("imgnr_1"/"imgnr_2").
#pragma once

#include <functional>
#include <string>

#include "platform/dbf/dbf.h"
#include "reports/card_output.h"

namespace bjadi::reports {

// The entry of the ledger's current row, quantities divided by `divisor`
// and the price per listed unit.
CardEntry ledgerEntry(dbf::Area& kartu, double divisor);

using EntryFn = std::function<void(const CardEntry&)>;

// Every draft line of the item (and warehouse, unless `gudang` is empty)
// whose delivery note is neither printed nor cancelled. Returns whether the
// item (and warehouse) has any draft line at all.
bool forEachUnprintedDraft(const std::string& kode, const std::string& gudang, double divisor,
                           const EntryFn& each);

// Every imaginary-note line of the item and warehouse whose note is not both
// printed and approved.
void forEachOpenImaginary(const std::string& kode, const std::string& gudang, double divisor,
                          const EntryFn& each);

}  // namespace bjadi::reports
