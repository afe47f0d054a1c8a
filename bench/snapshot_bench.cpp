// The book-stock snapshot (PROSESREKAP) over a large ledger: our tables
// (DBF + NTX, one pass in item + warehouse + date order) against the same
// grouping done by SQLite over the same rows (one GROUP BY into a table).
//
// Both sides empty the snapshot, sum MASUK - KELUAR per item and warehouse
// over the rows up to the date that count as stock, and write one record
// per pair whose sum is not zero. Loading is not timed.
//
// BJADI_BENCH_ROWS sets the ledger size (default 1,000,000 rows). Prints
// "ratio snapshot <our time / SQLite time>".
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "counting/count_tables.h"
#include "counting/snapshot.h"
#include "ledger_rows.h"
#include "ratio_reporter.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

// The cut-off of the snapshot: both sides count only rows dated up to it, and the SQLite side also
// writes it as the date of every snapshot record.
const Date kDate{2026, 6, 30};

// State shared by the loaders, the benchmarks and main; each side's record count stays -1 until
// that side's benchmark has run.
struct World {
  fs::path dir;
  sqlite3* sql = nullptr;
  int ours = -1, theirs = -1;
} world;

// A failure throws SQLite's message, or the statement itself when SQLite gives none.
void exec(const char* q) {
  char* err = nullptr;
  if (sqlite3_exec(world.sql, q, nullptr, nullptr, &err) != SQLITE_OK) throw std::runtime_error(err ? err : q);
}

// Builds our side: the catalogue tables the snapshot opens, KSTOCK.dbf with the ledger family's
// fields filled row by row, its first index and one SETUP record.
void loadOurs(const std::vector<bench::LedgerRow>& rows) {
  for (const char* t : {"SETUP", "DFT_SJ1", "DFT_SJ2", "IMGNR_1", "IMGNR_2", "STO_OP"})
    store::createCatalogueTable(world.dir, *store::findTable(t));
  auto& db = store::db();
  db.setStartDirectory(world.dir);
  const auto& ledger = store::familyTable(store::Family::Ledger, ' ');
  dbf::createTable(world.dir / "KSTOCK.dbf", ledger.fields);
  db.use("KSTOCK", true, "k");
  dbf::Area& k = db.select("k");
  for (const auto& r : rows) {
    k.append();
    bench::writeStockFields(k, r);
    k.unlock();
  }
  // The index is built only after all appends, so the appends run with no index to keep up to
  // date.
  k.createIndex(world.dir / "KSTOCK1.ntx", ledger.indexes.at(0).key);
  db.close("k");
  // The single SETUP value is the excluded kind, the same value the SQLite excluded table gets
  // below.
  store::BUKAFILE("SETUP", true, 5, "u");
  db.current().attachIndex("setup");
  db.current().append();
  db.current().replace("SETUP", "PROD-");
  db.close("u");
}

// The same rows in SQLite, every BATAL set to 0, one excluded form, and the index built after the
// commit as on our side.
void loadSqlite(const std::vector<bench::LedgerRow>& rows) {
  if (sqlite3_open((world.dir / "snapshot.sqlite").c_str(), &world.sql) != SQLITE_OK) throw std::runtime_error("sqlite");
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF");
  exec("CREATE TABLE kstock (kode TEXT, gudang TEXT, tanggal TEXT, form TEXT, invoice TEXT, masuk INTEGER, "
       "keluar INTEGER, batal INTEGER)");
  exec("CREATE TABLE excluded (form TEXT PRIMARY KEY)");
  exec("CREATE TABLE sto_op (kode TEXT, gudang TEXT, tanggal TEXT, jumlah INTEGER)");
  exec("BEGIN");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(world.sql, "INSERT INTO kstock VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 0)", -1, &ins, nullptr);
  for (const auto& r : rows) {
    sqlite3_reset(ins);
    int i = 1;
    for (const std::string* t : {&r.kode, &r.gudang, &r.tanggal, &r.form, &r.invoice})
      sqlite3_bind_text(ins, i++, t->c_str(), int(t->size()), SQLITE_STATIC);
    sqlite3_bind_int64(ins, i++, r.masuk);
    sqlite3_bind_int64(ins, i++, r.keluar);
    sqlite3_step(ins);
  }
  sqlite3_finalize(ins);
  exec("INSERT INTO excluded VALUES ('PROD-')");
  exec("COMMIT");
  exec("CREATE INDEX kstock1 ON kstock (kode, gudang, tanggal)");
}

// Each timed call opens the snapshot's tables, runs PROSESREKAP and closes everything again, so
// opening is part of the measured time; main compares the returned count with SQLite's.
int snapshotOurs() {
  if (!counting::openCountTables(counting::CountUse::Snapshot, ' ')) throw std::runtime_error("tables");
  const int n = counting::PROSESREKAP(kDate);
  store::db().closeAll();
  return n;
}

// Empties and refills sto_op in one transaction. Only rows up to kDate that have a date and a
// form, are not cancelled and are not of an excluded form count; a pair with masuk 5 and keluar 5
// sums to zero and gets no record. Dates compare as text, so TANGGAL must be stored in the form
// dtos() gives.
int snapshotSqlite() {
  exec("BEGIN");
  exec("DELETE FROM sto_op");
  const std::string q =
      "INSERT INTO sto_op SELECT kode, gudang, '" + kDate.dtos() +
      "', SUM(masuk - keluar) AS b FROM kstock WHERE tanggal <= '" + kDate.dtos() +
      "' AND tanggal <> '' AND batal = 0 AND form <> '' AND form NOT IN (SELECT form FROM excluded) "
      "GROUP BY kode, gudang HAVING b <> 0 ORDER BY kode, gudang";
  exec(q.c_str());
  // sqlite3_changes reports the last statement, the INSERT, so the deleted rows are not counted.
  const int n = sqlite3_changes(world.sql);
  exec("COMMIT");
  return n;
}

void runOurs(benchmark::State& st) {
  for (auto _ : st) world.ours = snapshotOurs();
}
void runSqlite(benchmark::State& st) {
  for (auto _ : st) world.theirs = snapshotSqlite();
}

}  // namespace

// Rows are generated and loaded into both stores before the benchmarks run, so loading is outside
// the timing; differing record counts make the exit status 1.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const size_t count = bench::benchRows(1000);
  world.dir = fs::temp_directory_path() / ("bjadi-snapshot-bench-" + std::to_string(getpid()));
  fs::remove_all(world.dir);
  fs::create_directories(world.dir);
  std::fprintf(stderr, "generating and loading %zu ledger rows into %s ...\n", count, world.dir.c_str());
  const auto rows = bench::makeRows(count, 1);
  loadOurs(rows);
  loadSqlite(rows);
  benchmark::RegisterBenchmark("snapshot/ours", runOurs)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("snapshot/sqlite", runSqlite)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int status = 0;
  std::printf("rows %zu, snapshot records %d\n", count, world.ours);
  if (world.ours != world.theirs) {
    std::printf("MISMATCH snapshot: %d records against %d\n", world.ours, world.theirs);
    status = 1;
  }
  reporter.printRatio("snapshot");
  store::db().closeAll();
  sqlite3_close(world.sql);
  fs::remove_all(world.dir);
  return status;
}
