// Book and counted quantities of the stock count, read from the open tables
// (count_tables.h): the ledger "Kartu" in KODE+GUDANG+date order, the
// delivery-note drafts "draft1"/"draft2", the imaginary notes
// "imgnr_1"/"imgnr_2" and the tags "Tag1".
//
// The book quantity of an item in a warehouse at a date is the net of its
// ledger rows that count as stock (store::countsAsStock) dated up to that
// date, less the unsettled notes dated up to it. The snapshot, the variance
// and the adjustment all take it from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/date.h"
#include "store/stock/stock_kinds.h"

namespace bjadi::counting {

// Which unsettled notes lower a book quantity.
struct NoteRules {
  bool drafts = false;     // drafts neither printed nor cancelled
  bool imaginary = false;  // imaginary notes not both printed and approved
};
// The variance and the adjustment take drafts off only on the unsuffixed
// set and for branch "P"; the snapshot takes both kinds off everywhere.
NoteRules varianceNotes(char branch);
inline constexpr NoteRules kSnapshotNotes{true, true};

// Pieces up to and including the date, and after it.
struct Split {
  double upTo = 0, after = 0;
  Split& operator+=(const Split& o) {
    upTo += o.upTo;
    after += o.after;
    return *this;
  }
};

// Adds one dated amount to the split (an empty date counts as up to).
void addDated(Split& split, const Date& when, const Date& date, double pieces);

// Net MASUK - KELUAR of the item's ledger rows that count as stock, in the
// warehouse, or in every warehouse when `gudang` is empty.
Split ledgerBook(std::string_view kode, const std::optional<std::string>& gudang, const Date& date,
                 const store::ExcludedKinds& excluded);

// Pieces of the unsettled notes of the item and warehouse (every warehouse
// when empty); positive: they are taken off the book.
Split openNotes(std::string_view kode, const std::optional<std::string>& gudang, const Date& date,
                const NoteRules& rules);

// The book quantity: ledger less notes.
Split bookQuantity(std::string_view kode, const std::optional<std::string>& gudang, const Date& date,
                   const store::ExcludedKinds& excluded, const NoteRules& rules);

// CJUMLAH: counted pieces of an item over every tag.
double CJUMLAH(std::string_view kode);
// CJUMLAH2: counted pieces of an item in a warehouse (exactly that warehouse).
double CJUMLAH2(std::string_view kode, std::string_view gudang);

// The excluded kinds from the open "SETUP".
store::ExcludedKinds excludedKinds();

}  // namespace bjadi::counting
