// Regenerating stock balances and item totals from the ledger, by the rule
// the consistency check compares against (store/stock/ledger_figures.h).
//
// Guard: the regeneration holds the ledger and balance tables it rewrites
// (and, when it sets item totals, every balance table of the period)
// exclusively for its whole run, opened through BUKAFILE's wait. A save
// keeps its tables open from before its first write to after its last, so
// while the regeneration waits no save is left half done, and once it holds
// the tables no save can start: a transfer saved meanwhile is counted once,
// in the ledger the regeneration reads or after it has finished. Item
// totals are written under their record locks in MASTBRJ, which stays
// shared; every change to them goes through a balance table held here.
//
// Interrupted: each balance table is corrected in a copy written beside it
// and indexed there; the copy and its indexes replace the old files in one
// committed step, as a pack does (dbf::replaceFromBeside). Killed at any
// moment, a balance table is the old one or the new one with matching
// indexes; the next open finishes a committed replacement and the next
// exclusive one (running the regeneration again) throws away the files of
// one never committed. Item totals are one field each, old or new, and a
// rerun sets those it did not reach.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace bjadi::maintenance {

// Which balances a run covers.
struct ItemScope {
  std::string prefix;           // KODE begins with it (trimmed); empty: every item
  std::string from, to;         // inclusive bounds on the trimmed code; empty: open
  std::string warehousePrefix;  // GUDANG begins with it; empty: every warehouse
  bool existingOnly = false;    // only balance records that exist (none is added)

  bool coversItem(const std::string& kode) const;
  bool coversWarehouse(const std::string& gudang) const;
};

struct RegenerationRequest {
  std::filesystem::path dataRoot;  // SETUP, MASTBRJ, the drafts and imaginary returns
  std::filesystem::path period;    // the period directory holding the family members
  std::vector<char> branches;      // family members to regenerate (' ' = unsuffixed)
  ItemScope scope;
  bool itemTotals = true;  // also set MASTBRJ.JUMLAH (when the period is the one it follows)
};

struct RegenerationResult {
  bool done = false;                 // false: an open was abandoned, nothing after it was written
  std::vector<std::string> changes;  // one line per value changed, record added or removed
  std::size_t balances = 0, itemTotals = 0, ledgerRows = 0;
};

// Record number of the ledger row being read, for the progress display.
using RegenerationProgress = std::function<void(uint32_t recno)>;

// Runs the regeneration in the process's work areas (bjadi::store::db());
// closes what it opened.
RegenerationResult regenerateStock(const RegenerationRequest& request, const RegenerationProgress& progress = {});

// True when MASTBRJ.JUMLAH follows the period: the directory of LOGSETUP's
// DEFAULT row, else the only period directory of the data root.
bool periodCarriesItemTotals(const std::filesystem::path& dataRoot, const std::filesystem::path& period);

}  // namespace bjadi::maintenance
