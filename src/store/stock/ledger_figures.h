// What each balance (item, warehouse) should hold according to the ledger:
// the rule the consistency check compares against and the regeneration
// writes. Both read the same tables through a TableWalk of their own (the
// check in a private session, the regeneration in the program's work
// areas), so the rule itself is written once, here.
//
// A balance should hold Σ (MASUK − KELUAR) over its ledger rows that count
// as stock (stock_kinds.h), less the pieces of delivery-note drafts neither
// printed nor cancelled (DFT_SJ1/DFT_SJ2) and of imaginary returns not both
// printed and approved (IMGNR_1/IMGNR_2). The item total MASTBRJ.JUMLAH
// should hold the sum of the item's balances over every family member of
// the period it follows (LOGSETUP's DEFAULT row).
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/dbf.h"
#include "store/stock/stock_kinds.h"

namespace bjadi::store {

using StockPair = std::pair<std::string, std::string>;  // item, warehouse (trimmed)
using StockAmounts = std::map<StockPair, double>;

// Calls `visit` with every live record of the table `name` (letter case
// ignored) in `dir`. False when the table is not there or was not read.
using TableVisitor = std::function<void(dbf::Area&)>;
using TableWalk = std::function<bool(const std::filesystem::path& dir, std::string_view name, const TableVisitor&)>;

// Damaged-goods notes take their handed-over quantity (C_QTY) out of stock
// when saved; their KELUAR is what production confirms later and moves
// nothing. Every other ledger row takes out KELUAR.
inline constexpr std::string_view DAMAGED_GOODS_FORM = "PRODR";
// The pieces the current ledger row takes out of its balance.
double piecesOutOf(dbf::Area& row);

// The item and warehouse of the current record, trimmed.
StockPair stockPairOf(dbf::Area& record);

class LedgerRule {
 public:
  // Reads the excluded kinds from SETUP and the pending pieces of drafts
  // and imaginary returns; all four registers live in the data root.
  static LedgerRule read(const std::filesystem::path& dataRoot, const TableWalk& walk);

  // The pieces the ledger row adds to its balance (MASUK − pieces out), or
  // nothing when it does not count as stock.
  std::optional<double> stockEffect(dbf::Area& row) const;
  // Adds the ledger row's MASUK − pieces out to its pair when it counts as
  // stock; false when it does not count.
  bool addRow(dbf::Area& row, StockAmounts& sums) const;
  // What the balance of the pair should hold, given the ledger sums.
  double expected(const StockAmounts& sums, const StockPair& pair) const;

  const ExcludedKinds& excluded() const { return excluded_; }

 private:
  ExcludedKinds excluded_;
  StockAmounts pending_;
};

// The period directory whose balances MASTBRJ.JUMLAH follows: the
// directory of LOGSETUP's DEFAULT row, if any.
std::optional<std::filesystem::path> itemTotalPeriod(const std::filesystem::path& dataRoot, const TableWalk& walk);

// The data root itself and each subdirectory of it that holds a ledger
// (any family member), sorted.
std::vector<std::filesystem::path> periodDirectories(const std::filesystem::path& dataRoot);

// Compares two directories after resolving them.
bool sameDirectory(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace bjadi::store
