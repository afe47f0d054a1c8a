// check DIR: every table header against its file, and every catalogued index
// against its table: each record exactly once, with the key its expression
// gives, in key order. Deleted records stay in the index like live ones.
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <map>

#include "admin_commands.h"
#include "platform/dbf/ntx_file.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "store/stock/consistency_check.h"
#include "store/stock/warehouse_check.h"

namespace bjadi::admin {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxProblemsPerIndex = 20;

std::string normalisedExpression(std::string_view e) {
  std::string out;
  for (char c : e)
    if (c != ' ') out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool entryLess(const dbf::NtxEntry& a, const dbf::NtxEntry& b) {
  int c = a.key.compare(b.key);
  return c < 0 || (c == 0 && a.recno < b.recno);
}

class Checker {
 public:
  explicit Checker(fs::path scratch) : scratch_(std::move(scratch)) {}

  void checkTable(const fs::path& path) {
    auto h = readRawHeader(path);
    if (!h) return problem(path, "cannot be read as a table");
    if (h->version == 0x67 || h->version == 0xE7) {
      std::printf("%s: carries the header marker; opening it through the program restores it\n",
                  path.string().c_str());
      return;
    }
    if (h->version != 0x03 && h->version != 0x83)
      return problem(path, "version byte " + std::to_string(h->version) + " is not a dBase III table");
    const uintmax_t needed = uintmax_t(h->headerLength) + uintmax_t(h->recordCount) * h->recordLength;
    if (h->fileSize < needed)
      return problem(path, "truncated: " + std::to_string(h->fileSize) + " bytes, the header's " +
                               std::to_string(h->recordCount) + " records need " + std::to_string(needed));
    ++tables_;
    records_ += h->recordCount;

    const store::TableDef* def = store::findTable(path.stem().string());
    if (!def) {
      std::printf("%s: not in the catalogue, indexes not checked\n", path.string().c_str());
      return;
    }
    try {
      dbf::Session s;
      s.setDeletedFilter(false);
      if (s.use(path.string(), false, "CHECK") != dbf::Session::OpenStatus::Opened)
        return problem(path, "held exclusively by another process, not checked");
      for (const auto& ix : def->indexes) checkIndex(s.current(), path.parent_path(), ix);
    } catch (const std::exception& e) {
      problem(path, e.what());
    }
  }

  size_t problems() const { return problems_; }
  void summary() const {
    std::printf("OK: %zu tables, %zu indexes, %ju records\n", tables_, indexes_, records_);
  }

 private:
  void problem(const fs::path& file, const std::string& what) {
    ++problems_;
    std::printf("%s: %s\n", file.string().c_str(), what.c_str());
  }

  void checkIndex(dbf::Area& area, const fs::path& dir, const store::IndexDef& ix) {
    auto path = store::findInDir(dir, ix.file + ".ntx");
    if (!path) return problem(dir / (ix.file + ".ntx"), "index file missing");
    std::vector<dbf::NtxEntry> actual;
    std::string expression;
    try {
      auto ntx = dbf::NtxFile::open(*path);
      expression = ntx->expression();
      for (const auto& line : ntx->verify()) problem(*path, line);
      actual = ntx->all();
    } catch (const std::exception& e) {
      return problem(*path, e.what());
    }
    ++indexes_;
    if (normalisedExpression(expression) != normalisedExpression(ix.key))
      problem(*path, "key " + expression + ", the catalogue says " + ix.key);

    // The entries the table calls for, built from the index's own expression.
    const fs::path expectedPath = scratch_ / "expected.ntx";
    area.createIndex(expectedPath, expression);
    area.clearIndexes();
    const auto expected = dbf::NtxFile::open(expectedPath)->all();
    fs::remove(expectedPath);

    std::vector<std::string> found;
    for (size_t i = 1; i < actual.size(); ++i)
      if (entryLess(actual[i], actual[i - 1])) {
        found.push_back("out of order at record " + std::to_string(actual[i].recno));
        break;
      }
    std::map<uint32_t, std::vector<std::string>> byRecord;
    for (const auto& e : actual) byRecord[e.recno].push_back(e.key);
    for (const auto& e : expected) {
      auto it = byRecord.find(e.recno);
      if (it == byRecord.end()) {
        found.push_back("record " + std::to_string(e.recno) + " missing");
        continue;
      }
      if (it->second.size() > 1)
        found.push_back("record " + std::to_string(e.recno) + " listed " + std::to_string(it->second.size()) +
                        " times");
      else if (it->second[0] != e.key)
        found.push_back("record " + std::to_string(e.recno) + " has key \"" + it->second[0] + "\", expected \"" +
                        e.key + "\"");
      byRecord.erase(it);
    }
    for (const auto& [recno, keys] : byRecord)
      found.push_back("entry for record " + std::to_string(recno) + " which the table does not hold");

    for (size_t i = 0; i < found.size() && i < kMaxProblemsPerIndex; ++i) problem(*path, found[i]);
    if (found.size() > kMaxProblemsPerIndex)
      problem(*path, "... and " + std::to_string(found.size() - kMaxProblemsPerIndex) + " more");
  }

  fs::path scratch_;
  size_t problems_ = 0, tables_ = 0, indexes_ = 0;
  uintmax_t records_ = 0;
};

}  // namespace

int runCheck(const std::vector<std::string>& argv) {
  // --files-only: headers and indexes alone, for directories whose ledger
  // rows were not written by the stock routines (tests of the engine).
  std::vector<std::string> args = argv;
  bool filesOnly = false;
  if (!args.empty() && args[0] == "--files-only") {
    filesOnly = true;
    args.erase(args.begin());
  }
  if (args.size() != 1) {
    std::fputs("usage: bjadi-admin check [--files-only] DIR\n", stderr);
    return 2;
  }
  const fs::path scratch = fs::temp_directory_path() / ("bjadi-check-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  Checker checker(scratch);
  for (const auto& path : tableFiles(args[0])) checker.checkTable(path);
  fs::remove_all(scratch);
  // Balances and item totals against the ledger, once the files themselves are sound.
  size_t stockProblems = 0;
  if (!filesOnly && !checker.problems()) {
    for (const auto& line : store::checkStockConsistency(args[0])) {
      std::printf("%s\n", line.c_str());
      ++stockProblems;
    }
    for (const auto& line : store::checkBalanceWarehouses(args[0])) stockProblems += std::printf("%s\n", line.c_str()) > 0;
  }
  if (checker.problems() || stockProblems) {
    std::printf("%zu problems\n", checker.problems() + stockProblems);
    return 1;
  }
  checker.summary();
  return 0;
}

}  // namespace bjadi::admin
