/*
 * Compares the stored stock figures of a data root with what its ledgers imply, and returns each
 * difference as a text line. checkStockConsistency reads the ledger rule, picks the item-total
 * period, and then runs a MemberCheck for each branch in each period directory. Each run sums the
 * ledger by item and warehouse through the rule and compares the sums with the balance rows. Each
 * run also gathers per-item totals for the chosen period and where each item first appears.
 * checkItemMaster then checks MASTBRJ against those figures.
 */
#include "store/stock/consistency_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "base/value.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/ledger_figures.h"

namespace fs = std::filesystem;

namespace bjadi::store {

namespace {

using Pair = std::pair<std::string, std::string>;  // item, warehouse
using Amounts = std::map<Pair, double>;

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Whole numbers print without decimals and others with two, so 12.0 prints "12" and 2.5 prints
// "2.50".
std::string pieces(double v) {
  char buf[48];
  if (v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

// The table file of that name in the directory, letter case ignored.
std::optional<fs::path> tableIn(const fs::path& dir, std::string_view name) {
  // Only file names are compared, both lowercased, so a file named MastBrj.DBF is found for the
  // name MASTBRJ.
  const std::string wanted = lower(name) + ".dbf";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && lower(entry.path().filename().string()) == wanted) return entry.path();
  return std::nullopt;
}

// Reads a table shared, record by record (deleted records skipped), in a
// private session so the program's own work areas are never disturbed.
class Reader {
 public:
  explicit Reader(std::vector<std::string>& problems) : problems_(problems) {}

  bool each(const fs::path& file, const std::function<void(dbf::Area&)>& visit) {
    const std::string alias = "CHK" + std::to_string(++opened_);
    try {
      if (session_.use(file.string(), false, alias) != dbf::Session::OpenStatus::Opened) {
        // A table held exclusively elsewhere becomes a problem line rather than an exception, and
        // visit is not called for it.
        problems_.push_back(file.string() + std::string(kHeldElsewhere));
        return false;
      }
      dbf::Area& area = session_.select(alias);
      for (area.goTop(); !area.eof(); area.skip(1))
        if (!area.deleted()) visit(area);
      session_.close(alias);
      return true;
    } catch (const std::exception& e) {
      problems_.push_back(file.string() + ": " + e.what());
      // The alias is closed only when the open had succeeded before the exception, which find
      // tells.
      if (session_.find(alias)) session_.close(alias);
      return false;
    }
  }

 private:
  std::vector<std::string>& problems_;
  dbf::Session session_;
  int opened_ = 0;
};

struct MemberCheck {
  const fs::path& dir;
  const LedgerRule& rule;
  Reader& reader;
  std::vector<std::string>& problems;

  // Checks one balance/ledger pair; adds its balances to `totals` (per item)
  // and notes where each item's first balance row stands in `balanceItems`.
  void run(char branch, std::map<std::string, double>* totals, std::map<std::string, std::string>& balanceItems) {
    const std::string balanceName = familyFile(Family::Stock, branch);
    const std::string ledgerName = familyFile(Family::Ledger, branch);
    const auto balanceFile = tableIn(dir, balanceName), ledgerFile = tableIn(dir, ledgerName);
    // A member with neither table is absent from this period and is skipped; with only the ledger
    // present, each pair the ledger expects stock for is reported below as lacking a balance
    // record.
    if (!balanceFile && !ledgerFile) return;
    const std::string where = (dir / balanceName).string();

    Amounts ledger;
    if (ledgerFile)
      reader.each(*ledgerFile, [&](dbf::Area& row) {
        rule.addRow(row, ledger);
      });
    else
      problems.push_back(where + ": saldo tanpa tabel mutasinya " + ledgerName);

    Amounts stored;
    std::map<Pair, int> records;
    if (balanceFile)
      reader.each(*balanceFile, [&](dbf::Area& rec) {
        const Pair pair{base::trim(rec.str("KODE")), base::trim(rec.str("GUDANG"))};
        stored[pair] += rec.num("JUMLAH");
        ++records[pair];
        if (totals) (*totals)[pair.first] += rec.num("JUMLAH");
        // emplace keeps the first place seen for an item, across members and periods, so a missing
        // item is reported once.
        balanceItems.emplace(pair.first, where + ": KODE " + pair.first + " GUDANG " + pair.second);
      });

    // The union covers balances without ledger rows, compared against what the rule expects from
    // no rows, as well as ledger pairs that have no balance rows.
    std::set<Pair> pairs;
    for (const auto& [pair, v] : ledger) pairs.insert(pair);
    for (const auto& [pair, v] : stored) pairs.insert(pair);
    for (const Pair& pair : pairs) {
      const double expected = rule.expected(ledger, pair);
      const std::string what = where + ": KODE " + pair.first + " GUDANG " + pair.second;
      if (records[pair] > 1) problems.push_back(what + ": " + std::to_string(records[pair]) + " rekaman saldo");
      // A pair without balance rows is a difference only when the ledger expects stock; expected 0
      // with no record passes.
      if (!records.count(pair) || records[pair] == 0) {
        if (expected != 0) problems.push_back(what + ": tidak ada rekaman saldo, menurut mutasi " + pieces(expected));
        continue;
      }
      if (stored[pair] != expected)
        problems.push_back(what + ": JUMLAH " + pieces(stored[pair]) + ", menurut mutasi " + pieces(expected));
    }
  }
};

// The item totals (when `totals` is given) and the items of balance rows
// that the item master does not hold.
void checkItemMaster(const fs::path& root, const std::map<std::string, double>* totals,
                     std::map<std::string, std::string> balanceItems, Reader& reader,
                     std::vector<std::string>& problems) {
  const auto master = tableIn(root, "MASTBRJ");
  if (!master) return;
  const bool read = reader.each(*master, [&](dbf::Area& item) {
    const std::string kode = base::trim(item.str("KODE"));
    // Each master item erases its entry, so what remains afterwards are the items the master
    // lacks.
    balanceItems.erase(kode);
    if (!totals) return;
    const auto it = totals->find(kode);
    const double sum = it == totals->end() ? 0 : it->second;
    if (item.num("JUMLAH") != sum)
      problems.push_back(master->string() + ": KODE " + kode + ": JUMLAH " + pieces(item.num("JUMLAH")) +
                         ", menurut saldo " + pieces(sum));
  });
  // Missing items are reported only when the master was read through; otherwise nothing was erased
  // and every item would be listed.
  if (read)
    for (const auto& [kode, where] : balanceItems) problems.push_back(where + ": barang tidak ada di MASTBRJ");
}

}  // namespace

std::vector<std::string> checkStockConsistency(const fs::path& dataRoot, const StockCheckOptions& options) {
  std::vector<std::string> problems;
  Reader reader(problems);

  // Gives the ledger rule and the log lookup table access by name through the same Reader, so
  // their failures become problem lines too.
  const TableWalk walk = [&](const fs::path& dir, std::string_view name, const TableVisitor& visit) {
    const auto file = tableIn(dir, name);
    return file && reader.each(*file, visit);
  };
  const LedgerRule rule = LedgerRule::read(dataRoot, walk);

  const std::vector<fs::path> periods = periodDirectories(dataRoot);
  std::optional<fs::path> totalsPeriod;
  // An explicit option wins, with relative paths taken under the root. Otherwise the period named
  // by the log is used, then the only period directory; failing all three, item totals go
  // unchecked.
  if (!options.itemTotalPeriod.empty())
    totalsPeriod = options.itemTotalPeriod.is_absolute() ? options.itemTotalPeriod : dataRoot / options.itemTotalPeriod;
  else if (auto fromLog = itemTotalPeriod(dataRoot, walk))
    totalsPeriod = fromLog;
  else if (periods.size() == 1)
    totalsPeriod = periods.front();

  std::map<std::string, double> totals;
  std::map<std::string, std::string> balanceItems;
  bool totalsSeen = false;
  for (const fs::path& dir : periods) {
    // Only the members of the directory that sameDirectory matches with the chosen period feed
    // totals; the others still have their balances checked.
    const bool forTotals = totalsPeriod && sameDirectory(*totalsPeriod, dir);
    totalsSeen = totalsSeen || forTotals;
    MemberCheck member{dir, rule, reader, problems};
    for (char branch : tableBranches()) member.run(branch, forTotals ? &totals : nullptr, balanceItems);
  }
  checkItemMaster(dataRoot, totalsSeen ? &totals : nullptr, std::move(balanceItems), reader, problems);
  // When no period matched, one line explains why the master totals were skipped, provided a
  // master exists.
  if (!totalsSeen && tableIn(dataRoot, "MASTBRJ"))
    problems.push_back((dataRoot / "MASTBRJ").string() +
                       ": jumlah barang tidak diperiksa: tidak ada direktori periode yang diikuti "
                       "(LOGSETUP tidak punya baris DEFAULT yang menyebutnya)");
  return problems;
}

}  // namespace bjadi::store
