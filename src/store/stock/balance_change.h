// One change to a balance or an item total, made under the record's lock on
// the value the file holds then. UPDATESTOCK is two of these; the document
// save's journal uses them too, to note what it found before each write.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::store::detail {

// What a change met under its lock, just before it writes.
struct ChangeSeen {
  enum class Kind { Adds, Creates, NoRecord } kind = Kind::Adds;
  double before = 0;         // Adds: the value added to
  uint32_t countBefore = 0;  // Creates: the table's record count before the append
};
using BeforeWrite = std::function<void(const ChangeSeen&)>;

// Adds delta to the balance of (warehouse, item) in `stock` (an index on
// GUDANG+KODE attached), creating the record with delta when it is missing;
// the whole-table lock is held while it is created so that it is made once.
void changeBalance(dbf::Area& stock, std::string_view gudang, std::string_view kode, double delta,
                   const BeforeWrite& seen = {});
// Adds delta to JUMLAH of the item in `master` (index on KODE); a missing
// item is left alone (seen with NoRecord).
void changeItemTotal(dbf::Area& master, std::string_view kode, double delta, const BeforeWrite& seen = {});

}  // namespace bjadi::store::detail
