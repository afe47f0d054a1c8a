// Our ledger (DBF + six NTX indexes) against the same rows in SQLite.
//
// Like with like:
// - Rows: both stores load the same generated rows (ledger_rows.cpp) and
//   append the same second stream; loading is not timed on either side.
// - Indexes: SQLite gets one index per NTX file of the ledger, on the same
//   columns in the same order (KODE+GUDANG+DTOS(TANGGAL) is (kode, gudang,
//   tanggal), and so on); seeks and ordered reads name the index (INDEXED BY)
//   and break ties by rowid, as an NTX orders equal keys by record number.
// - Durability: our writes reach the files at once but are never fsync'ed
//   (the index change logs are synced only by syncWritten(), which this run
//   never calls; BJADI_BENCH_LOG_SYNC=1 syncs them at every change of
//   several pages, as the program does); SQLite runs with journal_mode=WAL
//   and synchronous=OFF, which never fsyncs either, and each committed
//   statement is seen by other processes just as each of our writes is.
// - Sharing: our table is opened shared, as every screen opens it, so every
//   append and index change takes its byte-range locks; SQLite runs in its
//   normal locking mode.
// - Appends: one append is one row on each side. SQLite's is one INSERT in
//   its own implicit transaction. Ours is what a screen does: APP_REC, the
//   fields written one at a time, then the unlock, which writes the finished
//   row to the file in one piece and puts it into all six indexes, each once.
// - Reads: a random seek fetches the first row of item + warehouse + date
//   and reads its MASUK; reading an item walks all its rows in date order
//   and sums MASUK (both read the row itself, not only the index).
//
// BJADI_BENCH_ROWS sets the row count (default 1,000,000); BJADI_BENCH_DIR
// the directory for the files (default: a directory under /tmp).
// Prints one line per case: "ratio <case> <our time / SQLite time>".
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "ledger_rows.h"
#include "platform/dbf/index_sync.h"
#include "ratio_reporter.h"
#include "sqlite_ledger.h"
#include "store/catalogue.h"
#include "store/table_files.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

std::string padded(const std::string& s, size_t width) { return s + std::string(width - s.size(), ' '); }

struct Probe {
  std::string kode, gudang, tanggal;
};

class Ours {
 public:
  Ours(const fs::path& dir, const store::TableDef& def) : dir_(dir), def_(def) {
    dbf::createTable(dir / (def.name + ".dbf"), def.fields);
    session_.setStartDirectory(dir);
    session_.use(def.name, false, "Kartu");
  }
  dbf::Area& area() { return session_.current(); }

  void write(const bench::LedgerRow& r) {
    auto& a = area();
    while (!a.append()) {
    }
    bench::writeStockFields(a, r);
    a.replace("URUTAN", r.urutan);
    a.replace("KDCB", r.kdcb);
    a.replace("HARGA", r.harga);
    a.replace("NOTA", r.nota);
    a.replace("OP", r.op);
    a.replace("KTR", r.ktr);
    a.replace("OPERATOR", r.operatorNik);
    a.unlock();
  }
  void buildIndexes() { store::rebuildIndexes(area(), dir_, def_); }
  int64_t seek(const Probe& p) {
    auto& a = area();
    a.setOrder(1);
    return a.seek(padded(p.kode, 10) + padded(p.gudang, 4) + p.tanggal) ? int64_t(a.num("MASUK")) : -1;
  }
  int64_t readItem(const std::string& kode) {
    auto& a = area();
    a.setOrder(6);
    const std::string key = padded(kode, 10);
    int64_t sum = 0;
    for (a.seek(key); !a.eof() && a.str("KODE") == key; a.skip()) sum += int64_t(a.num("MASUK"));
    return sum;
  }

 private:
  fs::path dir_;
  const store::TableDef& def_;
  dbf::Session session_;
};

struct World {
  size_t rows = 0, seeks = 0, appends = 0;
  std::vector<bench::LedgerRow> appended;
  std::vector<Probe> probes;
  std::vector<std::string> items;
  std::unique_ptr<Ours> ours;
  std::unique_ptr<bench::SqliteLedger> sqlite;
  int64_t checkOurs = 0, checkSqlite = 0;
  fs::path scratch;  // removed at the end unless BJADI_BENCH_DIR named it
};

World world;

void setUp() {
  world.rows = bench::benchRows(100);
  world.seeks = std::min<size_t>(100000, world.rows / 10);
  world.appends = std::min<size_t>(100000, world.rows / 10);
  const char* dirEnv = std::getenv("BJADI_BENCH_DIR");
  fs::path dir = dirEnv ? fs::path(dirEnv) : fs::temp_directory_path() / ("bjadi-bench-" + std::to_string(getpid()));
  if (!dirEnv) world.scratch = dir;
  fs::remove_all(dir);
  fs::create_directories(dir);

  std::fprintf(stderr, "generating and loading %zu rows into %s ...\n", world.rows, dir.c_str());
  const auto rows = bench::makeRows(world.rows, 1);
  world.appended = bench::makeRows(world.appends, 2);
  world.items = bench::itemCodes(world.rows);
  for (size_t i = 0; i < world.seeks; ++i) {
    const auto& r = rows[(i * 7919u) % rows.size()];
    world.probes.push_back({r.kode, r.gudang, r.tanggal});
  }
  world.ours = std::make_unique<Ours>(dir, store::familyTable(store::Family::Ledger, ' '));
  for (const auto& r : rows) world.ours->write(r);
  world.sqlite = std::make_unique<bench::SqliteLedger>((dir / "kstock.sqlite").string());
  world.sqlite->load(rows);
}

void buildOurs(benchmark::State& st) {
  for (auto _ : st) world.ours->buildIndexes();
}
void buildSqlite(benchmark::State& st) {
  for (auto _ : st) world.sqlite->buildIndexes();
}
void seekOurs(benchmark::State& st) {
  for (auto _ : st)
    for (const auto& p : world.probes) world.checkOurs += world.ours->seek(p);
}
void seekSqlite(benchmark::State& st) {
  for (auto _ : st)
    for (const auto& p : world.probes) world.checkSqlite += world.sqlite->seek(p.kode, p.gudang, p.tanggal);
}
void itemOurs(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) world.checkOurs += world.ours->readItem(world.items[i++ % world.items.size()]);
}
void itemSqlite(benchmark::State& st) {
  size_t i = 0;
  for (auto _ : st) world.checkSqlite += world.sqlite->readItem(world.items[i++ % world.items.size()]);
}
void appendOurs(benchmark::State& st) {
  for (auto _ : st)
    for (const auto& r : world.appended) world.ours->write(r);
}
void appendSqlite(benchmark::State& st) {
  for (auto _ : st)
    for (const auto& r : world.appended) world.sqlite->append(r);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!std::getenv("BJADI_BENCH_LOG_SYNC")) dbf::setIndexLogSync(dbf::IndexLogSync::AtSyncWritten);
  setUp();
  struct Case {
    const char* name;
    void (*ours)(benchmark::State&);
    void (*sqlite)(benchmark::State&);
    int iterations;
  };
  const Case cases[] = {
      {"build_indexes", buildOurs, buildSqlite, 1},
      {"random_seeks", seekOurs, seekSqlite, 1},
      {"read_item_in_order", itemOurs, itemSqlite, 200},
      {"append_with_indexes", appendOurs, appendSqlite, 1},
  };
  for (const auto& c : cases) {
    benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), c.ours)
        ->Iterations(c.iterations)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/sqlite").c_str(), c.sqlite)
        ->Iterations(c.iterations)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("rows %zu, seeks %zu, appends %zu\n", world.rows, world.seeks, world.appends);
  for (const auto& c : cases) reporter.printRatio(c.name);
  if (world.checkOurs != world.checkSqlite)
    std::printf("warning: the two stores answered differently (%lld vs %lld)\n", (long long)world.checkOurs,
                (long long)world.checkSqlite);
  world.ours.reset();
  world.sqlite.reset();
  if (!world.scratch.empty()) fs::remove_all(world.scratch);
  benchmark::Shutdown();
  return 0;
}
