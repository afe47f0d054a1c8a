#include "store/stock/consistency_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/stock_kinds.h"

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

std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  std::size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first);
}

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
  const std::string wanted = lower(name) + ".dbf";
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec))
    if (entry.is_regular_file() && lower(entry.path().filename().string()) == wanted) return entry.path();
  return std::nullopt;
}

bool hasFields(dbf::Area& area, std::initializer_list<std::string_view> names) {
  return std::all_of(names.begin(), names.end(), [&](std::string_view n) { return area.fieldIndex(n) >= 0; });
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
        problems_.push_back(file.string() + ": held exclusively by another workstation, not checked");
        return false;
      }
      dbf::Area& area = session_.select(alias);
      for (area.goTop(); !area.eof(); area.skip(1))
        if (!area.deleted()) visit(area);
      session_.close(alias);
      return true;
    } catch (const std::exception& e) {
      problems_.push_back(file.string() + ": " + e.what());
      if (session_.find(alias)) session_.close(alias);
      return false;
    }
  }

 private:
  std::vector<std::string>& problems_;
  dbf::Session session_;
  int opened_ = 0;
};

// Pieces that the regeneration takes off the ledger figure: delivery-note
// drafts neither printed nor cancelled, imaginary returns not yet both
// printed and approved. Both registers live in the data root.
Amounts pendingPieces(const fs::path& root, Reader& reader) {
  Amounts pending;
  auto collect = [&](const char* headerTable, const char* lineTable, const char* number,
                     const char* qty, std::initializer_list<std::string_view> headerFields,
                     const std::function<bool(dbf::Area&)>& headerSettled) {
    const auto headerFile = tableIn(root, headerTable), lineFile = tableIn(root, lineTable);
    if (!headerFile || !lineFile) return;
    std::set<std::string> settled;
    reader.each(*headerFile, [&](dbf::Area& h) {
      if (hasFields(h, headerFields) && headerSettled(h)) settled.insert(trimmed(h.str(number)));
    });
    reader.each(*lineFile, [&](dbf::Area& l) {
      if (!hasFields(l, {number, "KODE", "GUDANG", qty})) return;
      if (!settled.count(trimmed(l.str(number))))
        pending[{trimmed(l.str("KODE")), trimmed(l.str("GUDANG"))}] += l.num(qty);
    });
  };
  collect("DFT_SJ1", "DFT_SJ2", "INVOICE", "KELUAR", {"INVOICE", "CETAK", "BATAL"},
          [](dbf::Area& h) { return h.logical("CETAK") || h.logical("BATAL"); });
  collect("IMGNR_1", "IMGNR_2", "NOMOR", "QTY", {"NOMOR", "CETAK", "APPROVAL"},
          [](dbf::Area& h) { return h.logical("CETAK") && h.logical("APPROVAL"); });
  return pending;
}

bool holdsLedger(const fs::path& dir) {
  for (char branch : tableBranches())
    if (tableIn(dir, familyFile(Family::Ledger, branch))) return true;
  return false;
}

std::vector<fs::path> periodDirectories(const fs::path& root) {
  std::vector<fs::path> dirs;
  if (holdsLedger(root)) dirs.push_back(root);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory() && holdsLedger(entry.path())) dirs.push_back(entry.path());
  std::sort(dirs.begin(), dirs.end());
  return dirs;
}

struct MemberCheck {
  const fs::path& dir;
  const ExcludedKinds& excluded;
  const Amounts& pending;
  Reader& reader;
  std::vector<std::string>& problems;

  // Checks one balance/ledger pair; adds its balances to `totals` (per item).
  void run(char branch, std::map<std::string, double>* totals) {
    const std::string balanceName = familyFile(Family::Stock, branch);
    const std::string ledgerName = familyFile(Family::Ledger, branch);
    const auto balanceFile = tableIn(dir, balanceName), ledgerFile = tableIn(dir, ledgerName);
    if (!balanceFile && !ledgerFile) return;
    const std::string where = (dir / balanceName).string();

    Amounts ledger;
    if (ledgerFile)
      reader.each(*ledgerFile, [&](dbf::Area& row) {
        if (countsAsStock(row, excluded))
          ledger[{trimmed(row.str("KODE")), trimmed(row.str("GUDANG"))}] += row.num("MASUK") - row.num("KELUAR");
      });
    else
      problems.push_back(where + ": balances without their ledger " + ledgerName);

    Amounts stored;
    std::map<Pair, int> records;
    if (balanceFile)
      reader.each(*balanceFile, [&](dbf::Area& rec) {
        const Pair pair{trimmed(rec.str("KODE")), trimmed(rec.str("GUDANG"))};
        stored[pair] += rec.num("JUMLAH");
        ++records[pair];
        if (totals) (*totals)[pair.first] += rec.num("JUMLAH");
      });

    std::set<Pair> pairs;
    for (const auto& [pair, v] : ledger) pairs.insert(pair);
    for (const auto& [pair, v] : stored) pairs.insert(pair);
    for (const Pair& pair : pairs) {
      const auto pendingIt = pending.find(pair);
      const double expected =
          (ledger.count(pair) ? ledger.at(pair) : 0) - (pendingIt != pending.end() ? pendingIt->second : 0);
      const std::string what = where + ": KODE " + pair.first + " GUDANG " + pair.second;
      if (records[pair] > 1) problems.push_back(what + ": " + std::to_string(records[pair]) + " balance records");
      if (!records.count(pair) || records[pair] == 0) {
        if (expected != 0) problems.push_back(what + ": no balance record, ledger says " + pieces(expected));
        continue;
      }
      if (stored[pair] != expected)
        problems.push_back(what + ": JUMLAH " + pieces(stored[pair]) + ", ledger says " + pieces(expected));
    }
  }
};

std::optional<fs::path> defaultPeriod(const fs::path& root, Reader& reader) {
  const auto logsetup = tableIn(root, "LOGSETUP");
  if (!logsetup) return std::nullopt;
  std::optional<fs::path> found;
  reader.each(*logsetup, [&](dbf::Area& row) {
    if (!found && hasFields(row, {"DEFAULT", "LOGEDPATH"}) && row.logical("DEFAULT"))
      found = root / dbf::hostPath(trimmed(row.str("LOGEDPATH")));
  });
  return found;
}

fs::path normalised(const fs::path& p) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : canonical;
}

void checkItemTotals(const fs::path& root, const std::map<std::string, double>& totals, Reader& reader,
                     std::vector<std::string>& problems) {
  const auto master = tableIn(root, "MASTBRJ");
  if (!master) return;
  reader.each(*master, [&](dbf::Area& item) {
    const std::string kode = trimmed(item.str("KODE"));
    const auto it = totals.find(kode);
    const double sum = it == totals.end() ? 0 : it->second;
    if (item.num("JUMLAH") != sum)
      problems.push_back(master->string() + ": KODE " + kode + ": JUMLAH " + pieces(item.num("JUMLAH")) +
                         ", balances say " + pieces(sum));
  });
}

}  // namespace

std::vector<std::string> checkStockConsistency(const fs::path& dataRoot, const StockCheckOptions& options) {
  std::vector<std::string> problems;
  Reader reader(problems);

  ExcludedKinds excluded;
  if (const auto setup = tableIn(dataRoot, "SETUP"))
    reader.each(*setup, [&](dbf::Area& row) { excluded.noteSetupKey(row.str("SETUP")); });
  const Amounts pending = pendingPieces(dataRoot, reader);

  const std::vector<fs::path> periods = periodDirectories(dataRoot);
  std::optional<fs::path> totalsPeriod;
  if (!options.itemTotalPeriod.empty())
    totalsPeriod = options.itemTotalPeriod.is_absolute() ? options.itemTotalPeriod : dataRoot / options.itemTotalPeriod;
  else if (auto fromLog = defaultPeriod(dataRoot, reader))
    totalsPeriod = fromLog;
  else if (periods.size() == 1)
    totalsPeriod = periods.front();

  std::map<std::string, double> totals;
  bool totalsSeen = false;
  for (const fs::path& dir : periods) {
    const bool forTotals = totalsPeriod && normalised(*totalsPeriod) == normalised(dir);
    totalsSeen = totalsSeen || forTotals;
    MemberCheck member{dir, excluded, pending, reader, problems};
    for (char branch : tableBranches()) member.run(branch, forTotals ? &totals : nullptr);
  }
  if (totalsSeen)
    checkItemTotals(dataRoot, totals, reader, problems);
  else if (tableIn(dataRoot, "MASTBRJ"))
    problems.push_back((dataRoot / "MASTBRJ").string() +
                       ": item totals not checked: no period directory to follow (LOGSETUP has no DEFAULT row "
                       "naming one)");
  return problems;
}

}  // namespace bjadi::store
