// check DIR: first finishes a document save a workstation left half-made,
// then checks every table header against its file, every record's deletion
// mark and numbers, and every catalogued index against its table: each
// record exactly once, with the key its expression gives, in key order
// (deleted records stay in the index like live ones); then the stock
// balances and item totals against the ledger.
//
// Other workstations may be writing meanwhile. A difference seen without
// locks is looked at again under the table's lock (the balances under the
// save lock) and reported only when it is still there; what could not be
// locked in time is reported as not checked, never as damage.
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <thread>

#include "admin_commands.h"
#include "platform/dbf/ntx_file.h"
#include "store/catalogue.h"
#include "store/stock/consistency_check.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "store/table_files.h"
#include "store/stock/returns_check.h"
#include "store/stock/memo_check.h"
#include "store/stock/combined_check.h"
#include "store/stock/warehouse_check.h"

namespace bjadi::tools {
namespace fs = std::filesystem;

namespace {

constexpr size_t kMaxProblemsPerFile = 20;
// How long the check waits for a busy table's lock before it gives up on it.
constexpr auto kLockPatience = std::chrono::seconds(5);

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

// Locks the whole table against writers for the scope, waiting a while.
class TableLock {
 public:
  explicit TableLock(dbf::Area& area) : area_(area) {
    const auto until = std::chrono::steady_clock::now() + kLockPatience;
    while (!(held_ = area_.lockFile()) && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~TableLock() {
    if (held_) area_.unlock();
  }
  bool held() const { return held_; }

 private:
  dbf::Area& area_;
  bool held_ = false;
};

class Checker {
 public:
  // `saveRoot`: the data root whose save lock a second look holds (none for
  // a directory without MASTBRJ).
  Checker(fs::path scratch, std::optional<fs::path> saveRoot)
      : scratch_(std::move(scratch)), saveRoot_(std::move(saveRoot)) {}

  void checkTable(const fs::path& path) {
    auto h = readRawHeader(path);
    if (!h) return problem(path, "tidak dapat dibaca sebagai tabel");
    if (h->version == 0x67 || h->version == 0xE7) {
      // As the program does before every open.
      store::protectFile(path, false);
      note(path, "penanda kepala dikembalikan ke byte versi baku");
      h = readRawHeader(path);
    }
    try {
      dbf::Session s;
      s.setDeletedFilter(false);
      if (s.use(path.string(), false, "CHECK") != dbf::Session::OpenStatus::Opened)
        return skipped(path, "dipakai eksklusif oleh proses lain");
      ++tables_;
      dbf::Area& area = s.current();
      records_ += area.recCount();
      checkSize(area);
      checkRecords(area);
      for (const auto& line : dbf::memoFileProblems(path)) problemLine(line);
      const store::TableDef* def = store::findTable(path.stem().string());
      if (!def) return note(path, "tidak ada dalam katalog, indeks tidak diperiksa");
      for (const auto& ix : def->indexes) checkIndex(area, path.parent_path(), ix);
    } catch (const std::exception& e) {
      problem(path, e.what());
    }
  }

  void problem(const fs::path& file, const std::string& what) {
    ++problems_;
    print(file, what);
  }
  // A finding whose text already names its file.
  void problemLine(const std::string& line) {
    ++problems_;
    printLine(line);
  }
  void note(const fs::path& file, const std::string& what) { print(file, what); }
  size_t problems() const { return problems_; }
  size_t skippedCount() const { return skipped_; }
  void summary() const {
    std::printf("OK: %zu tabel, %zu indeks, %ju rekaman", tables_, indexes_, records_);
    if (skipped_) std::printf(" (%zu tidak diperiksa)", skipped_);
    std::printf("\n");
  }

 private:
  // One line per finding; a message that already names the file is not
  // prefixed with it again.
  static void print(const fs::path& file, const std::string& what) {
    const std::string prefix = file.string() + ": ";
    printLine(what.compare(0, prefix.size(), prefix) == 0 ? what : prefix + what);
  }
  static void printLine(const std::string& line) { std::printf("%s\n", line.c_str()); }
  void skipped(const fs::path& file, const std::string& why) {
    ++skipped_;
    print(file, "tidak diperiksa: " + why);
  }

  // The file holds the header, the counted records and at most the end mark.
  // More is a record an append left behind, unless an appender is busy.
  void checkSize(dbf::Area& area) {
    auto mismatch = [&]() -> std::optional<std::string> {
      const auto h = readRawHeader(area.path());
      if (!h) return "tidak dapat dibaca sebagai tabel";
      const uintmax_t end = uintmax_t(h->headerLength) + uintmax_t(h->recordCount) * h->recordLength;
      if (h->fileSize <= end + 1) return std::nullopt;
      return "ukuran berkas " + std::to_string(h->fileSize) + " byte tidak sesuai dengan kepala: " +
             std::to_string(h->recordCount) + " rekaman berakhir pada byte " + std::to_string(end + 1);
    };
    if (!mismatch()) return;
    TableLock lock(area);
    if (!lock.held()) return skipped(area.path(), "ukuran berkas: tabel sedang sibuk");
    if (auto m = mismatch()) problem(area.path(), *m);
  }

  // Every record's deletion mark, every numeric field and every memo text.
  void checkRecords(dbf::Area& area) {
    std::vector<int> numeric, memo;
    for (size_t i = 0; i < area.fields().size(); ++i) {
      if (area.fields()[i].type == 'N') numeric.push_back(int(i));
      if (area.fields()[i].type == 'M') memo.push_back(int(i));
    }
    auto bad = [&](uint32_t r) -> std::optional<std::string> {
      try {
        area.go(r);
        for (int i : numeric) area.num(area.fields()[i].name);
        for (int i : memo) area.str(area.fields()[i].name);
      } catch (const dbf::Error& e) {
        return std::string(e.what());
      }
      return std::nullopt;
    };
    std::vector<uint32_t> suspects;
    const uint32_t n = area.recCount();
    for (uint32_t r = 1; r <= n; ++r)
      if (bad(r)) suspects.push_back(r);
    if (suspects.empty()) return;
    TableLock lock(area);
    if (!lock.held()) return skipped(area.path(), "isi rekaman: tabel sedang sibuk");
    size_t shown = 0;
    for (uint32_t r : suspects)
      if (auto what = bad(r); what && shown++ < kMaxProblemsPerFile) problem(area.path(), *what);
  }

  void checkIndex(dbf::Area& area, const fs::path& dir, const store::IndexDef& ix) {
    auto path = store::findInDir(dir, ix.file + ".ntx");
    if (!path) return problem(dir / (ix.file + ".ntx"), "berkas indeks tidak ada");
    std::vector<std::string> found;
    bool confirm = false;
    try {
      found = compare(area, *path, ix);
      confirm = !found.empty();
    } catch (const std::exception&) {
      confirm = true;  // a record caught half-written by another workstation
    }
    if (confirm) {
      try {
        // A save puts the keys of the records it appended into the indexes
        // at its end: with no save under way, and the table held, what is
        // seen is what is there.
        std::optional<store::SaveJournal> quiet;
        if (saveRoot_) quiet.emplace(*saveRoot_);
        TableLock lock(area);
        if (!lock.held()) return skipped(*path, "tabel sedang sibuk");
        found = compare(area, *path, ix);
      } catch (const std::exception& e) {
        return problem(*path, e.what());
      }
    }
    ++indexes_;
    for (size_t i = 0; i < found.size() && i < kMaxProblemsPerFile; ++i) problem(*path, found[i]);
    if (found.size() > kMaxProblemsPerFile)
      problem(*path, "... dan " + std::to_string(found.size() - kMaxProblemsPerFile) + " lagi");
  }

  // The differences between the index file and what the table calls for.
  std::vector<std::string> compare(dbf::Area& area, const fs::path& path, const store::IndexDef& ix) {
    std::vector<std::string> found;
    auto ntx = dbf::NtxFile::open(path);
    const std::string expression = ntx->expression();
    found = ntx->verify();
    const std::vector<dbf::NtxEntry> actual = ntx->all();
    if (normalisedExpression(expression) != normalisedExpression(ix.key))
      found.push_back("kunci " + expression + ", katalog menyebut " + ix.key);

    // The entries the table calls for, built from the index's own expression.
    const fs::path expectedPath = scratch_ / (path.stem().string() + ".ntx");
    area.createIndex(expectedPath, expression);
    area.clearIndexes();
    const auto expected = dbf::NtxFile::open(expectedPath)->all();
    fs::remove(expectedPath);

    for (size_t i = 1; i < actual.size(); ++i)
      if (entryLess(actual[i], actual[i - 1])) {
        found.push_back("urutan salah pada rekaman " + std::to_string(actual[i].recno));
        break;
      }
    std::map<uint32_t, std::vector<std::string>> byRecord;
    for (const auto& e : actual) byRecord[e.recno].push_back(e.key);
    for (const auto& e : expected) {
      auto it = byRecord.find(e.recno);
      if (it == byRecord.end()) {
        found.push_back("rekaman " + std::to_string(e.recno) + " tidak ada di indeks");
        continue;
      }
      if (it->second.size() > 1)
        found.push_back("rekaman " + std::to_string(e.recno) + " tercantum " + std::to_string(it->second.size()) +
                        " kali");
      else if (it->second[0] != e.key)
        found.push_back("rekaman " + std::to_string(e.recno) + " berkunci \"" + it->second[0] + "\", seharusnya \"" +
                        e.key + "\"");
      byRecord.erase(it);
    }
    for (const auto& [recno, keys] : byRecord)
      found.push_back("entri untuk rekaman " + std::to_string(recno) + " yang tidak ada di tabel");
    return found;
  }

  fs::path scratch_;
  std::optional<fs::path> saveRoot_;
  size_t problems_ = 0, skipped_ = 0, tables_ = 0, indexes_ = 0;
  uintmax_t records_ = 0;
};

}  // namespace

int runCheck(const std::vector<std::string>& argv) {
  // --files-only: headers, records and indexes alone, for directories whose
  // ledger rows were not written by the stock routines (tests of the engine).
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
  const fs::path root = args[0];
  const fs::path scratch = fs::temp_directory_path() / ("bjadi-check-" + std::to_string(::getpid()));
  fs::create_directories(scratch);
  const bool hasMaster = store::findInDir(root, "MASTBRJ.dbf").has_value();
  Checker checker(scratch, hasMaster ? std::optional<fs::path>(root) : std::nullopt);

  if (hasMaster) {
    try {
      for (const auto& line : store::recoverSaves(root)) std::printf("%s\n", line.c_str());
    } catch (const std::exception& e) {
      checker.problem(store::saveJournalPath(root), e.what());
    }
  }
  std::vector<fs::path> outside;
  for (const auto& path : tableFiles(root, &outside)) checker.checkTable(path);
  for (const auto& link : outside)
    checker.note(link, "tautan simbolik ke luar direktori data, tidak diperiksa");
  fs::remove_all(scratch);

  // Balances and item totals against the ledger, whatever the files showed:
  // a table that cannot be read is named among the differences.
  size_t stockProblems = 0;
  if (!filesOnly) {
    auto differences = store::checkStockConsistency(root);
    if (!differences.empty() && hasMaster) {
      // Seen while others may be saving: look again with no save under way.
      store::SaveJournal quiet(root);
      differences = store::checkStockConsistency(root);
    }
    for (const auto& line : differences) std::printf("%s\n", line.c_str());
    stockProblems = differences.size();
    for (const auto& line : store::checkReturnRecords(root)) {
      std::printf("%s\n", line.c_str());
      ++stockProblems;
    }
    for (const auto& line : store::checkBalanceWarehouses(args[0])) stockProblems += std::printf("%s\n", line.c_str()) > 0;
    // The memoranda: a number issued once, a delivery note on one memo per stage.
    for (const auto& line : store::checkMemoRecords(root)) stockProblems += std::printf("%s\n", line.c_str()) > 0;
    // The combined delivery notes: a note in one group, once.
    for (const auto& line : store::checkCombinedNotes(root)) stockProblems += std::printf("%s\n", line.c_str()) > 0;
  }
  if (checker.problems() || stockProblems) {
    std::printf("%zu masalah\n", checker.problems() + stockProblems);
    return 1;
  }
  checker.summary();
  return 0;
}

}  // namespace bjadi::tools
