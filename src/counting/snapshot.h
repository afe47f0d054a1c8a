// The book-stock snapshot ("Acuan"): one record per item and warehouse with
// a non-zero book quantity at a date, for the tag entry's stock check.
#pragma once

#include <functional>
#include <string>

#include "platform/dbf/date.h"

namespace bjadi::counting {

// Progress of a walk: the item + " " + warehouse and the ledger record number.
using SnapshotProgress = std::function<void(const std::string& pair, unsigned long recno)>;

// PROSESREKAP: empties the snapshot (delete and pack; the area "Acuan" is
// open exclusively), then walks the whole ledger once in item + warehouse +
// date order and writes each pair's book quantity at the date (ledger less
// open drafts and imaginary notes up to the date). Returns the records written.
int PROSESREKAP(const Date& date, const SnapshotProgress& progress = {});

}  // namespace bjadi::counting
