/*
 * Works out what each (item, warehouse) balance should hold from the ledger. LedgerRule::read must
 * run first: it collects the excluded kinds from SETUP and the pieces still held back by unsettled
 * drafts and imaginary returns. stockEffect and addRow then sum the rows that count as stock, and
 * expected subtracts the held-back pieces. The remaining functions find the period directories,
 * the one the item total follows, and compare directories.
 */
#include "store/stock/ledger_figures.h"

#include <algorithm>
#include <set>

#include "base/value.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace fs = std::filesystem;

namespace bjadi::store {

namespace {

// Tables lacking any named column are skipped rather than read for fields they do not have.
bool hasFields(dbf::Area& area, std::initializer_list<std::string_view> names) {
  return std::all_of(names.begin(), names.end(), [&](std::string_view n) { return area.fieldIndex(n) >= 0; });
}

// Pieces of a register whose lines keep stock back until their header is settled.
void collectPending(const fs::path& root, const TableWalk& walk, StockAmounts& pending, const char* headerTable,
                    const char* lineTable, const char* number, const char* qty,
                    std::initializer_list<std::string_view> headerFields,
                    const std::function<bool(dbf::Area&)>& headerSettled) {
  // Headers are read first so that each line can be checked against the set of settled numbers.
  std::set<std::string> settled;
  bool headersRead = walk(root, headerTable, [&](dbf::Area& h) {
    if (hasFields(h, headerFields) && headerSettled(h)) settled.insert(base::trim(h.str(number)));
  });
  // When the header table cannot be read, none of its lines count as pending.
  if (!headersRead) return;
  walk(root, lineTable, [&](dbf::Area& l) {
    if (!hasFields(l, {number, "KODE", "GUDANG", qty})) return;
    // A line whose number has no settled header, including one with no header at all, holds back
    // its quantity; e.g. an unprinted draft line of 5 pieces adds 5 to its pair.
    if (!settled.count(base::trim(l.str(number)))) pending[stockPairOf(l)] += l.num(qty);
  });
}

}  // namespace

double piecesOutOf(dbf::Area& row) {
  // FORM need only start with "PRODR"; C_QTY is used only when the table has that column.
  const bool damaged = row.str("FORM").compare(0, DAMAGED_GOODS_FORM.size(), DAMAGED_GOODS_FORM) == 0;
  return damaged && row.fieldIndex("C_QTY") >= 0 ? row.num("C_QTY") : row.num("KELUAR");
}

StockPair stockPairOf(dbf::Area& record) { return {base::trim(record.str("KODE")), base::trim(record.str("GUDANG"))}; }

LedgerRule LedgerRule::read(const fs::path& root, const TableWalk& walk) {
  LedgerRule rule;
  walk(root, "SETUP", [&](dbf::Area& row) { rule.excluded_.noteSetupKey(row.str("SETUP")); });
  collectPending(root, walk, rule.pending_, "DFT_SJ1", "DFT_SJ2", "INVOICE", "KELUAR", {"INVOICE", "CETAK", "BATAL"},
                 [](dbf::Area& h) { return h.logical("CETAK") || h.logical("BATAL"); });
  collectPending(root, walk, rule.pending_, "IMGNR_1", "IMGNR_2", "NOMOR", "QTY", {"NOMOR", "CETAK", "APPROVAL"},
                 [](dbf::Area& h) { return h.logical("CETAK") && h.logical("APPROVAL"); });
  return rule;
}

std::optional<double> LedgerRule::stockEffect(dbf::Area& row) const {
  if (!countsAsStock(row, excluded_)) return std::nullopt;
  return row.num("MASUK") - piecesOutOf(row);
}

bool LedgerRule::addRow(dbf::Area& row, StockAmounts& sums) const {
  const auto effect = stockEffect(row);
  if (effect) sums[stockPairOf(row)] += *effect;
  return effect.has_value();
}

double LedgerRule::expected(const StockAmounts& sums, const StockPair& pair) const {
  const auto sum = sums.find(pair);
  const auto pending = pending_.find(pair);
  // A pair missing from either map counts as 0, e.g. ledger sum 20 less 5 pending gives 15.
  return (sum != sums.end() ? sum->second : 0) - (pending != pending_.end() ? pending->second : 0);
}

std::optional<fs::path> itemTotalPeriod(const fs::path& root, const TableWalk& walk) {
  std::optional<fs::path> found;
  walk(root, "LOGSETUP", [&](dbf::Area& row) {
    // The first DEFAULT row wins; the path is taken relative to the root, and an absolute
    // LOGEDPATH replaces the root entirely under path's operator/.
    if (!found && hasFields(row, {"DEFAULT", "LOGEDPATH"}) && row.logical("DEFAULT"))
      found = root / dbf::hostPath(base::trim(row.str("LOGEDPATH")));
  });
  return found;
}

namespace {

bool holdsLedger(const fs::path& dir) {
  for (char branch : tableBranches())
    if (findInDir(dir, familyFile(Family::Ledger, branch) + ".dbf")) return true;
  return false;
}

}  // namespace

std::vector<fs::path> periodDirectories(const fs::path& root) {
  std::vector<fs::path> dirs;
  // The root is checked as well as its direct subdirectories; deeper levels are not searched.
  if (holdsLedger(root)) dirs.push_back(root);
  // With an error code, an unreadable root yields only what was found so far instead of throwing.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root, ec))
    if (entry.is_directory() && holdsLedger(entry.path())) dirs.push_back(entry.path());
  std::sort(dirs.begin(), dirs.end());
  return dirs;
}

bool sameDirectory(const fs::path& a, const fs::path& b) {
  auto norm = [](fs::path p) {
    // A trailing separator leaves an empty filename; dropping it makes "a/b/" equal "a/b".
    if (p.filename().empty()) p = p.parent_path();
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(p, ec);
    // When resolving fails, the purely lexical form is compared.
    return ec ? p.lexically_normal() : canonical;
  };
  return norm(a) == norm(b);
}

}  // namespace bjadi::store
