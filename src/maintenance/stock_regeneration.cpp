/*
 * Regenerates a period's stock balances from its ledger and, when asked, the item totals in
 * MASTBRJ. A Run first holds the balance and ledger tables exclusively in branch order,
 * checkpoints logged saves and reads the ledger rule through a shared walk. For each chosen branch
 * it sums the ledger's effects per item and warehouse, corrects a copy of the balance table
 * written beside it, indexes the copy and swaps it in. The item totals then add the new balances
 * and every other held balance table by item. The destructor closes every alias the Run opened
 * that is still open.
 */
#include "maintenance/stock_regeneration.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "base/value.h"
#include "platform/dbf/table_pack.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/ledger_figures.h"
#include "store/stock/save_recovery.h"
#include "store/table_files.h"

namespace fs = std::filesystem;

namespace bjadi::maintenance {

using store::StockAmounts;
using store::StockPair;

// The prefix is compared over its own length, so an empty prefix passes every code; the bounds
// compare as plain strings. With from "BJ02" and to "BJ05", "BJ0150" is rejected (below "BJ02")
// and "BJ05X" is kept because it begins with "BJ05".
bool ItemScope::coversItem(const std::string& kode) const {
  if (kode.compare(0, prefix.size(), prefix) != 0) return false;
  if (!from.empty() && kode < from) return false;
  // A code that begins with the upper bound is inside it ("BJ01" covers "BJ0150").
  return to.empty() || kode <= to || kode.compare(0, to.size(), to) == 0;
}

// An empty warehousePrefix matches every warehouse.
bool ItemScope::coversWarehouse(const std::string& gudang) const {
  return gudang.compare(0, warehousePrefix.size(), warehousePrefix) == 0;
}

namespace {

// Whole counts print without decimals, others with two: 12 gives "12", 2.5 gives "2.50".
std::string pieces(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, v == std::floor(v) ? "%.0f" : "%.2f", v);
  return buf;
}

// True for an empty string as well as one of spaces only.
bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The unsuffixed branch ' ' becomes '_': the ledger of ' ' is "RGK_", the balance table of 'A' is
// "RGBA".
std::string aliasFor(store::Family family, char branch) {
  return std::string(family == store::Family::Stock ? "RGB" : "RGK") + (branch == ' ' ? '_' : branch);
}

class Run {
 public:
  Run(const RegenerationRequest& request, const RegenerationProgress& progress)
      : req_(request), progress_(progress), session_(store::db()) {}

  ~Run() {
    for (const auto& alias : opened_)
      if (session_.find(alias)) session_.close(alias);
  }

  // Returns with done still false, and nothing written, when any exclusive open fails or the
  // rule's read abandons an open.
  RegenerationResult go() {
    const bool totals = req_.itemTotals && periodCarriesItemTotals(req_.dataRoot, req_.period);
    if (!holdTables(totals)) return std::move(result_);
    // Balances are written anew beside the old files: no logged save may be
    // made again on them after a power cut.
    store::checkpointSaves(req_.dataRoot);
    const store::LedgerRule rule = store::LedgerRule::read(req_.dataRoot, sharedWalk());
    // sharedWalk sets abandoned_ when a table the rule names exists but cannot be opened.
    if (abandoned_) return std::move(result_);
    // holdExclusive succeeds without opening a member whose file is missing, so such a member
    // fails held() and is skipped here.
    for (char branch : store::tableBranches())
      if (chosen(branch) && held(store::Family::Stock, branch) && held(store::Family::Ledger, branch))
        regenerateMember(branch, rule);
    if (totals) setItemTotals();
    dbf::syncWritten();  // the ledger marks and item totals written in place: on the disk before done is said
    result_.done = true;
    return std::move(result_);
  }

 private:
  bool chosen(char branch) const {
    for (char b : req_.branches)
      if (b == branch || (b == '\0' && branch == ' ')) return true;
    return false;
  }

  std::optional<fs::path> fileOf(store::Family family, char branch) const {
    return store::findInDir(req_.period, store::familyFile(family, branch) + ".dbf");
  }

  bool held(store::Family family, char branch) const { return session_.find(aliasFor(family, branch)) != nullptr; }

  bool holdExclusive(store::Family family, char branch) {
    const auto file = fileOf(family, branch);
    // A missing table is no failure: there is nothing to hold and nothing to regenerate.
    if (!file) return true;
    const std::string alias = aliasFor(family, branch);
    if (!store::BUKAFILE(file->stem().string(), true, 5, alias, req_.period.string())) return false;
    opened_.push_back(alias);
    return true;
  }

  // Always in the catalogue's branch order, balance before ledger, so two
  // regenerations never wait for each other in a circle.
  bool holdTables(bool totals) {
    for (char branch : store::tableBranches()) {
      // With item totals, every balance table is held, chosen or not, so setItemTotals can read
      // all of them while no save runs.
      if ((chosen(branch) || totals) && !holdExclusive(store::Family::Stock, branch)) return false;
      if (chosen(branch) && !holdExclusive(store::Family::Ledger, branch)) return false;
    }
    return true;
  }

  store::TableWalk sharedWalk() {
    // A missing table returns false without abandoning the run; a failed open sets abandoned_.
    // Each table is opened shared as RGREAD and closed after its walk.
    return [this](const fs::path& dir, std::string_view name, const store::TableVisitor& visit) {
      const auto file = store::findInDir(dir, std::string(name) + ".dbf");
      if (!file) return false;
      if (!store::BUKAFILE(file->stem().string(), false, 5, "RGREAD", dir.string())) {
        abandoned_ = true;
        return false;
      }
      dbf::Area& area = session_.current();
      for (area.goTop(); !area.eof(); area.skip(1)) visit(area);
      session_.close("RGREAD");
      return true;
    };
  }

  // Sums the ledger rows of the scope; rows without a date or a form are
  // deleted (they belong to no document and never count). Summed first
  // under the raw KODE + GUDANG text, trimmed once per pair at the end.
  StockAmounts ledgerSums(char branch, const store::LedgerRule& rule) {
    // Keys join the untrimmed KODE and GUDANG with '|', so padded variants of a pair sum
    // separately here and merge in the trimming loop below.
    std::unordered_map<std::string, double> raw;
    dbf::Area& kartu = session_.select(aliasFor(store::Family::Ledger, branch));
    // With no scope, the per-row pair check is skipped.
    const bool everything = req_.scope.prefix.empty() && req_.scope.from.empty() && req_.scope.to.empty() &&
                            req_.scope.warehousePrefix.empty();
    for (kartu.goTop(); !kartu.eof(); kartu.skip(1)) {
      if (progress_) progress_(kartu.recno());
      if (!everything) {
        const StockPair pair = store::stockPairOf(kartu);
        if (!req_.scope.coversItem(pair.first) || !req_.scope.coversWarehouse(pair.second)) continue;
      }
      // Rows deleted below still count in ledgerRows, but add nothing to the sums.
      ++result_.ledgerRows;
      if (blank(kartu.str("FORM")) || kartu.date("TANGGAL").empty()) {
        kartu.lockRecord();
        kartu.markDeleted();
        kartu.unlock();
        result_.changes.push_back(kartu.path().filename().string() + ": record " + std::to_string(kartu.recno()) +
                                  " without date or form deleted");
        continue;
      }
      // A row the rule gives no effect to is read but not summed.
      if (const auto effect = rule.stockEffect(kartu)) raw[kartu.str("KODE") + '|' + kartu.str("GUDANG")] += *effect;
    }
    StockAmounts sums;
    for (const auto& [key, sum] : raw) {
      const auto bar = key.find('|');
      // Two raw keys that trim to the same pair add into one amount through +=.
      sums[{base::trim(key.substr(0, bar)), base::trim(key.substr(bar + 1))}] += sum;
    }
    return sums;
  }

  // The balances are corrected in a copy of the table written beside it,
  // indexed there, and the copy and its indexes replace the old files in
  // one committed step (see dbf::replaceFromBeside). The old table stays
  // held until the end, so no save sees the files in between.
  void regenerateMember(char branch, const store::LedgerRule& rule) {
    const StockAmounts sums = ledgerSums(branch, rule);
    // The path comes from the held balance area, so the copy is made from the file that is held.
    const fs::path table = session_.select(aliasFor(store::Family::Stock, branch)).path();
    const store::TableDef& def = store::familyTable(store::Family::Stock, branch);
    // Leftover ".rg$" index files are removed; a missing file only sets ec.
    for (const auto& ix : def.indexes) {  // what a run before the copies were used could leave
      std::error_code ec;
      fs::remove(req_.period / (ix.file + ".rg$"), ec);
    }
    // Any copy left beside the table by an earlier run is overwritten.
    fs::copy_file(table, dbf::packedTablePath(table), fs::copy_options::overwrite_existing);
    std::vector<fs::path> indexes;
    {
      // The copy's session closes at the end of this block, before replaceFromBeside swaps the
      // files.
      dbf::Session copy;
      copy.use(dbf::packedTablePath(table).string(), true, "RGNEW");
      dbf::Area& stock = copy.current();
      correctBalances(stock, table.filename().string(), sums, rule);
      for (const auto& ix : def.indexes) {
        indexes.push_back(store::fileInDir(req_.period, ix.file, ".ntx"));
        stock.createIndex(dbf::packedIndexPath(table, indexes.back()), ix.key);
      }
      // The indexes are detached so the summing walk below runs over the copy's records and does
      // not update the index files already built.
      stock.clearIndexes();
      // balanceSums_ gathers JUMLAH by item over all regenerated members, for setItemTotals.
      for (stock.goTop(); !stock.eof(); stock.skip(1)) balanceSums_[store::stockPairOf(stock).first] += stock.num("JUMLAH");
    }
    dbf::replaceFromBeside(table, indexes);
    regenerated_.insert(branch);
  }

  void correctBalances(dbf::Area& stock, const std::string& table, const StockAmounts& sums,
                       const store::LedgerRule& rule) {
    // The first record of a pair in scope is kept and corrected; every later record of that pair
    // is marked deleted.
    std::set<StockPair> seen;
    for (stock.goTop(); !stock.eof(); stock.skip(1)) {
      const StockPair pair = store::stockPairOf(stock);
      if (!req_.scope.coversItem(pair.first) || !req_.scope.coversWarehouse(pair.second)) continue;
      const std::string what = table + ": KODE " + pair.first + " GUDANG " + pair.second;
      if (!seen.insert(pair).second) {
        stock.markDeleted();
        result_.changes.push_back(what + ": second balance record removed (JUMLAH " + pieces(stock.num("JUMLAH")) + ")");
      } else {
        // The expected balance comes from the rule applied to the sums, not from the summed effect
        // alone.
        const double expected = rule.expected(sums, pair);
        if (stock.num("JUMLAH") != expected) {
          result_.changes.push_back(what + ": JUMLAH " + pieces(stock.num("JUMLAH")) + " -> " + pieces(expected));
          stock.replace("JUMLAH", expected);
        }
        ++result_.balances;
      }
    }
    // With existingOnly, a pair found in the ledger but with no balance record gets none.
    if (req_.scope.existingOnly) return;
    for (const auto& [pair, sum] : sums) {
      if (seen.count(pair)) continue;
      const double expected = rule.expected(sums, pair);
      // The exception leaves regenerateStock; the Run's destructor still closes the held tables.
      if (!stock.append()) throw dbf::Error(stock.path(), "gagal menambah rekaman saldo");
      stock.replace("KODE", pair.first);
      stock.replace("GUDANG", pair.second);
      stock.replace("JUMLAH", expected);
      stock.unlock();
      ++result_.balances;
      result_.changes.push_back(table + ": KODE " + pair.first + " GUDANG " + pair.second +
                                ": balance record added, JUMLAH " + pieces(expected));
    }
  }

  void setItemTotals() {
    // Members regenerated here were summed from their new files; the held
    // areas of those still show the old ones.
    std::map<std::string, double>& totals = balanceSums_;
    for (char branch : store::tableBranches()) {
      // Regenerated members are already in balanceSums_; their held areas still show the old
      // files.
      if (!held(store::Family::Stock, branch) || regenerated_.count(branch)) continue;
      dbf::Area& stock = session_.select(aliasFor(store::Family::Stock, branch));
      for (stock.goTop(); !stock.eof(); stock.skip(1)) totals[store::stockPairOf(stock).first] += stock.num("JUMLAH");
    }
    const auto master = store::findInDir(req_.dataRoot, "MASTBRJ.dbf");
    // Without MASTBRJ, or when its open fails, no item total is set, yet go() still reports done.
    if (!master || !store::BUKAFILE(master->stem().string(), false, 5, "RGMAST", req_.dataRoot.string())) return;
    opened_.push_back("RGMAST");
    dbf::Area& items = session_.select("RGMAST");
    for (items.goTop(); !items.eof(); items.skip(1)) {
      std::string kode = items.str("KODE");
      while (!kode.empty() && kode.back() == ' ') kode.pop_back();
      // Only trailing spaces are cut from KODE before the scope check and the lookup.
      if (!req_.scope.coversItem(kode)) continue;
      const auto it = totals.find(kode);
      // A covered item with no balance anywhere gets JUMLAH 0.
      const double sum = it == totals.end() ? 0 : it->second;
      // Each record is locked before its value is compared and is unlocked after any change;
      // itemTotals counts every covered item, changed or not.
      store::LOCK_REC();
      if (items.num("JUMLAH") != sum) {
        result_.changes.push_back(master->filename().string() + ": KODE " + kode + ": JUMLAH " +
                                  pieces(items.num("JUMLAH")) + " -> " + pieces(sum));
        items.replace("JUMLAH", sum);
      }
      items.unlock();
      ++result_.itemTotals;
    }
  }

  // References to the caller's request and callback: a Run must not outlive the arguments of
  // regenerateStock.
  const RegenerationRequest& req_;
  const RegenerationProgress& progress_;
  dbf::Session& session_;
  // Aliases for the destructor to close; only those still open are closed.
  std::vector<std::string> opened_;
  RegenerationResult result_;
  bool abandoned_ = false;
  std::set<char> regenerated_;                // members whose balance files were replaced
  std::map<std::string, double> balanceSums_;  // JUMLAH by item over the new balance files
};

}  // namespace

RegenerationResult regenerateStock(const RegenerationRequest& request, const RegenerationProgress& progress) {
  Run run(request, progress);
  return run.go();
}

bool periodCarriesItemTotals(const fs::path& dataRoot, const fs::path& period) {
  dbf::Session reading;
  // Uses its own session and opens each table shared as LOG, so the process's work areas are not
  // touched.
  const store::TableWalk walk = [&](const fs::path& dir, std::string_view name, const store::TableVisitor& visit) {
    const auto file = store::findInDir(dir, std::string(name) + ".dbf");
    if (!file || reading.use(file->string(), false, "LOG") != dbf::Session::OpenStatus::Opened) return false;
    dbf::Area& area = reading.current();
    for (area.goTop(); !area.eof(); area.skip(1)) visit(area);
    reading.close("LOG");
    return true;
  };
  if (const auto followed = store::itemTotalPeriod(dataRoot, walk)) return store::sameDirectory(*followed, period);
  // With no followed period, only a data root with exactly one period directory, this one, carries
  // the totals; two directories give false.
  const auto periods = store::periodDirectories(dataRoot);
  return periods.size() == 1 && store::sameDirectory(periods.front(), period);
}

}  // namespace bjadi::maintenance
