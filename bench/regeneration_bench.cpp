// Regenerating every balance and item total from the ledger, against the
// same grouping in SQLite over the same rows.
//
// Like with like: both start from the same ledger rows (ledger_rows.cpp),
// an empty balance table and item totals of 0; loading is not timed. Ours
// is the regeneration itself (exclusive hold, the ledger read in file
// order, the rule of the consistency check, balances written, their two
// indexes rebuilt, item totals set). SQLite runs, in one transaction, the
// same rule as one grouped INSERT into a balance table keyed like ours
// (kode, gudang) with a second index (gudang, kode), and one UPDATE of the
// item totals. Durability as in ledger_bench.cpp (no fsync on either side),
// except the few syncs with which ours replaces the balance table and its
// indexes by the files written beside them.
//
// BJADI_BENCH_ROWS sets the row count (default 1,000,000).
// Prints "ratio regenerate_balances <our time / SQLite time>".
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>

#include "ledger_rows.h"
#include "ratio_reporter.h"
#include "maintenance/stock_regeneration.h"
#include "sqlite_ledger.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

fs::path root;
std::string sqlitePath;
size_t rows = 0;
std::size_t oursBalances = 0;
long long sqliteBalances = 0;

void exec(sqlite3* db, const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string what = err ? err : "sqlite error";
    sqlite3_free(err);
    throw std::runtime_error(what);
  }
}

void setUp() {
  rows = bench::benchRows(100);
  root = fs::temp_directory_path() / ("bjadi-regen-bench-" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  std::fprintf(stderr, "generating and loading %zu rows into %s ...\n", rows, root.c_str());
  const auto ledger = bench::makeRows(rows, 1);
  for (const char* t : {"SETUP", "MASTBRJ", "STOCK"}) store::createCatalogueTable(root, *store::findTable(t));
  dbf::createTable(root / "KSTOCK.dbf", store::familyTable(store::Family::Ledger, ' ').fields);
  {
    dbf::Session s;
    s.use((root / "KSTOCK.dbf").string(), true, "K");
    dbf::Area& a = s.current();
    for (const auto& r : ledger) {
      a.append();
      bench::writeStockFields(a, r);
      a.unlock();
    }
    s.use((root / "MASTBRJ.dbf").string(), true, "M");
    for (const auto& kode : bench::itemCodes(rows)) {
      s.current().append();
      s.current().replace("KODE", kode);
      s.current().unlock();
    }
  }
  sqlitePath = (root / "regen.sqlite").string();
  { bench::SqliteLedger(sqlitePath).load(ledger); }
  sqlite3* db = nullptr;
  sqlite3_open(sqlitePath.c_str(), &db);
  exec(db, "CREATE TABLE excluded (form TEXT PRIMARY KEY)");
  exec(db, "CREATE TABLE stock (kode TEXT, gudang TEXT, jumlah INTEGER, PRIMARY KEY (kode, gudang))");
  exec(db, "CREATE INDEX stock2 ON stock (gudang, kode)");
  exec(db, "CREATE TABLE mastbrj (kode TEXT PRIMARY KEY, jumlah INTEGER DEFAULT 0)");
  exec(db, "BEGIN");
  for (const auto& kode : bench::itemCodes(rows))
    exec(db, ("INSERT INTO mastbrj (kode) VALUES ('" + kode + "')").c_str());
  exec(db, "COMMIT");
  sqlite3_close(db);
}

void regenerateOurs(benchmark::State& st) {
  for (auto _ : st) {
    maintenance::RegenerationRequest request{root, root, {' '}, {}, true};
    oursBalances = maintenance::regenerateStock(request).balances;
  }
}

void regenerateSqlite(benchmark::State& st) {
  sqlite3* db = nullptr;
  sqlite3_open(sqlitePath.c_str(), &db);
  exec(db, "PRAGMA journal_mode=WAL");
  exec(db, "PRAGMA synchronous=OFF");
  for (auto _ : st) {
    exec(db, "BEGIN");
    exec(db,
         "INSERT OR REPLACE INTO stock (kode, gudang, jumlah) SELECT kode, gudang, SUM(masuk - keluar) FROM kstock "
         "WHERE tanggal <> '' AND form <> '' AND form NOT IN (SELECT form FROM excluded) GROUP BY kode, gudang");
    exec(db, "UPDATE mastbrj SET jumlah = (SELECT COALESCE(SUM(jumlah), 0) FROM stock WHERE stock.kode = mastbrj.kode)");
    exec(db, "COMMIT");
  }
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM stock", -1, &count, nullptr);
  if (sqlite3_step(count) == SQLITE_ROW) sqliteBalances = sqlite3_column_int64(count, 0);
  sqlite3_finalize(count);
  sqlite3_close(db);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  setUp();
  benchmark::RegisterBenchmark("regenerate_balances/ours", regenerateOurs)
      ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("regenerate_balances/sqlite", regenerateSqlite)
      ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("rows %zu, balances %zu (SQLite %lld)\n", rows, oursBalances, sqliteBalances);
  reporter.printRatio("regenerate_balances");
  store::db().closeAll();
  fs::remove_all(root);
  benchmark::Shutdown();
  return 0;
}
