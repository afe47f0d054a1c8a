// Which ledger rows are stock. A SETUP row keyed by a form code followed by
// five blanks marks a document kind whose rows do not count; cancelled rows
// (BATAL), rows without a date or without a form do not count either. Stock
// cards, stock reports, the regeneration and the consistency check all ask here.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

// Opening balances are ledger rows too: a period's opening stock of an item
// in a warehouse is one row of this form (OP "SA", KTR "SALDO AWAL"),
// dated the first day of the period, MASUK = the pieces (KELUAR for a
// negative opening). It counts like any other row.
inline constexpr std::string_view OPENING_FORM = "SALDO";
inline constexpr std::string_view OPENING_OP = "SA";

// The SETUP key that marks a form code as not counting ("JUALP" -> "JUALP     ").
std::string excludedKindKey(std::string_view form);

// The excluded form codes (each blank-padded to 5) read from a SETUP area.
class ExcludedKinds {
 public:
  ExcludedKinds() = default;
  // Walks every row of the area (a table with the SETUP layout).
  static ExcludedKinds fromSetup(dbf::Area& setup);
  void add(std::string_view form);
  // Takes note of one SETUP key: a form code followed by five blanks marks it.
  void noteSetupKey(std::string_view key);
  bool contains(std::string_view form) const;

 private:
  std::set<std::string> forms_;
};

// True when the ledger area's current row counts as stock: not marked
// deleted, BATAL false, FORM not blank and not excluded, TANGGAL not empty.
bool countsAsStock(dbf::Area& ledger, const ExcludedKinds& excluded);

// The same test against the process's open SETUP area (alias "SETUP").
bool isExcludedKind(std::string_view form);

}  // namespace bjadi::store
