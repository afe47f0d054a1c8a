// Documents saved per second by 1, 2, 4 and 8 writer processes on one data
// directory, against SQLite doing the same rows.
//
// Like with like:
// - A document is a header and five ledger rows, each row adding its pieces
//   to the balance of its item and warehouse and to the item's total. Ours
//   goes through saveMovement, the journalled save every entry screen uses
//   (plan synced to the save journal, steps, journal emptied and synced),
//   with the work areas opened as the entry screens open them.
//   SQLite does the same in one transaction per document: look for the
//   document's rows (a save replays what is stored), insert the header and
//   the rows, update the balance (inserting it when missing) and the total.
// - Tables and indexes: SQLite gets the same columns and one index per NTX
//   file of the header, ledger, balance and item tables.
// - Durability: SQLite runs with journal_mode=WAL and synchronous=FULL; a
//   commit that returns has reached the disk, as a save that returns has.
// - Sharing: every writer is a process of its own on one data directory
//   (one database file); SQLite writers wait with a busy timeout and retry
//   a transaction that still finds the database busy.
// - The same documents: writer w saves documents w, w + n, w + 2n, ... of
//   one list, over the same items, on both sides.
//
// BJADI_BENCH_ROWS scales the documents per case (rows / 20000, at least 40);
// BJADI_BENCH_DIR the directory for the files (default: under /tmp).
// Prints "ratio save_<n>_writers <our time / SQLite time>" per writer count.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "entry/entry_tables.h"
#include "ratio_reporter.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/table_files.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

constexpr int kItems = 200;
constexpr int kLinesPerDocument = 5;
const char* const kWarehouse = "G01";
const int kWriterCounts[] = {1, 2, 4, 8};

std::string itemCode(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "BJ%04d", i);
  return buf;
}

struct Line {
  std::string kode;
  int pieces = 0;
};
struct Document {
  std::string invoice;
  std::vector<Line> lines;
};

std::vector<Document> makeDocuments(int count) {
  std::vector<Document> docs;
  for (int d = 0; d < count; ++d) {
    Document doc{"B" + std::to_string(100000 + d), {}};
    for (int i = 0; i < kLinesPerDocument; ++i) doc.lines.push_back({itemCode((d * 7 + i * 31) % kItems), 1 + (d + i) % 9});
    docs.push_back(std::move(doc));
  }
  return docs;
}

// ---- ours -----------------------------------------------------------------

struct Installation {
  fs::path root, period;
};

void appendRecord(dbf::Session& s, const store::FieldList& fields) {
  dbf::Area& a = s.current();
  while (!a.append()) {
  }
  store::writeFields(a, fields);
  a.unlock();
}

dbf::Area& openWithIndexes(dbf::Session& s, const fs::path& dir, const std::string& table) {
  const store::TableDef& def = *store::findTable(table);
  s.use(store::fileInDir(dir, def.name, ".dbf").string(), false, def.name);
  dbf::Area& a = s.current();
  for (const auto& ix : def.indexes) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  return a;
}

// The tables a transfer save touches, every item with a balance record.
Installation makeInstallation(const fs::path& root) {
  Installation inst{root, root / "2026-01"};
  fs::create_directories(inst.period);
  for (const char* t : {"SETUP", "MASTBRJ"}) store::createCatalogueTable(root, *store::findTable(t));
  for (const char* t : {"STOCK", "KSTOCK", "INVOICE"}) store::createCatalogueTable(inst.period, *store::findTable(t));
  dbf::Session s;
  openWithIndexes(s, root, "MASTBRJ");
  for (int i = 0; i < kItems; ++i)
    appendRecord(s, {{"KODE", itemCode(i)}, {"NAMA", std::string("BARANG")}, {"DOS", 12.0}, {"PAK", 6.0}});
  openWithIndexes(s, inst.period, "STOCK");
  for (int i = 0; i < kItems; ++i) appendRecord(s, {{"KODE", itemCode(i)}, {"GUDANG", std::string(kWarehouse)}});
  s.closeAll();
  return inst;
}

// The work areas as an entry screen opens them.
void openWorkAreas(const Installation& inst) {
  dbf::Session& db = store::db();
  db.setStartDirectory(inst.root);
  db.setSearchPath({inst.root, inst.period});
  if (!entry::openDocumentTables(' ')) throw std::runtime_error("cannot open the document tables");
}

// An incoming transfer as the receiving screen saves it.
store::MovementDocument movement(const Document& d) {
  store::MovementDocument doc;
  doc.form = "MTSGD";
  doc.invoice = d.invoice;
  doc.header = {{"TANGGAL", Date{2026, 1, 15}}, {"GUDANG", std::string(kWarehouse)}, {"OP", std::string("M+")}};
  doc.newHeaderFields = {{"AUDIT", Date{2026, 1, 15}}};
  doc.rowFields = {{"TANGGAL", Date{2026, 1, 15}}, {"KDCB", std::string("PST001")}, {"OP", std::string("M+")},
                   {"KTR", std::string("MUTASI GUDANG")}, {"CODE_ID", std::string("0")},
                   {"OPERATOR", std::string("1234")}};
  for (const Line& l : d.lines) {
    store::MovementLine line;
    line.kode = l.kode;
    line.gudang = kWarehouse;
    line.masuk = l.pieces;
    line.fields = {{"I_BOX", 0.0}, {"I_PAK", 0.0}, {"HARGA", 1500.0}};
    doc.lines.push_back(std::move(line));
  }
  doc.lines.push_back(store::MovementLine{});  // the grid's entry row
  return doc;
}

// ---- SQLite -------------------------------------------------------------

std::string sqlColumns(const store::TableDef& def) {
  std::string cols;
  for (const auto& f : def.fields) cols += (cols.empty() ? "" : ", ") + f.name + (f.type == 'N' ? " REAL" : " TEXT");
  return cols;
}

// "KODE+GUDANG+DTOS(TANGGAL)" -> "KODE, GUDANG, TANGGAL".
std::string sqlIndexColumns(const std::string& key) {
  std::string cols, part;
  auto flush = [&] {
    if (const auto open = part.find('('); open != std::string::npos) part = part.substr(open + 1, part.find(')') - open - 1);
    cols += (cols.empty() ? "" : ", ") + part;
    part.clear();
  };
  for (char c : key) c == '+' ? flush() : void(part += c);
  flush();
  return cols;
}

class SqliteWriter {
 public:
  explicit SqliteWriter(const fs::path& file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("sqlite open " + file.string());
    sqlite3_busy_timeout(db_, 10000);
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=FULL");
    find_ = prepare("SELECT count(*) FROM KSTOCK WHERE FORM = ?1 AND INVOICE = ?2");
    header_ = prepare("INSERT INTO INVOICE (FORM, INVOICE, TANGGAL, GUDANG, OP, AUDIT) VALUES ('MTSGD', ?1, "
                      "'20260115', 'G01', 'M+', '20260115')");
    row_ = prepare("INSERT INTO KSTOCK (FORM, INVOICE, URUTAN, KODE, GUDANG, TANGGAL, KDCB, MASUK, KELUAR, I_BOX, "
                   "I_PAK, HARGA, OP, KTR, CODE_ID, OPERATOR) VALUES ('MTSGD', ?1, ?2, ?3, 'G01', '20260115', "
                   "'PST001', ?4, 0, 0, 0, 1500, 'M+', 'MUTASI GUDANG', '0', '1234')");
    balance_ = prepare("UPDATE STOCK SET JUMLAH = JUMLAH + ?2 WHERE KODE = ?1 AND GUDANG = 'G01'");
    newBalance_ = prepare("INSERT INTO STOCK (KODE, GUDANG, JUMLAH) VALUES (?1, 'G01', ?2)");
    total_ = prepare("UPDATE MASTBRJ SET JUMLAH = JUMLAH + ?2 WHERE KODE = ?1");
  }
  ~SqliteWriter() {
    for (auto* s : {find_, header_, row_, balance_, newBalance_, total_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }

  // The same tables and indexes as ours, every item with a balance row.
  static void create(const fs::path& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite open " + file.string());
    std::string sql = "PRAGMA journal_mode=WAL; BEGIN;";
    for (const char* t : {"INVOICE", "KSTOCK", "STOCK", "MASTBRJ"}) {
      const store::TableDef& def = *store::findTable(t);
      sql += "CREATE TABLE " + def.name + " (" + sqlColumns(def) + ");";
      for (const auto& ix : def.indexes)
        sql += "CREATE INDEX IX_" + ix.file + " ON " + def.name + " (" + sqlIndexColumns(ix.key) + ");";
    }
    for (int i = 0; i < kItems; ++i) {
      sql += "INSERT INTO MASTBRJ (KODE, NAMA, JUMLAH) VALUES ('" + itemCode(i) + "', 'BARANG', 0);";
      sql += "INSERT INTO STOCK (KODE, GUDANG, JUMLAH) VALUES ('" + itemCode(i) + "', 'G01', 0);";
    }
    sql += "COMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) throw std::runtime_error(err ? err : "?");
    sqlite3_close(db);
  }

  void save(const Document& d) {
    while (!attempt(d)) exec("ROLLBACK");
  }

 private:
  // One transaction; false when the database stayed busy past the timeout.
  bool attempt(const Document& d) {
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      if (sqlite3_errcode(db_) == SQLITE_BUSY) return attempt(d);
      throw std::runtime_error(sqlite3_errmsg(db_));
    }
    text(find_, 1, "MTSGD");
    text(find_, 2, d.invoice);
    step(find_);
    text(header_, 1, d.invoice);
    step(header_);
    int urutan = 0;
    for (const Line& l : d.lines) {
      char pos[16];
      std::snprintf(pos, sizeof pos, "%3d", ++urutan);
      text(row_, 1, d.invoice);
      text(row_, 2, pos);
      text(row_, 3, l.kode);
      sqlite3_bind_double(row_, 4, l.pieces);
      step(row_);
      itemStep(balance_, l);
      if (sqlite3_changes(db_) == 0) itemStep(newBalance_, l);
      itemStep(total_, l);
    }
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_BUSY) return false;
    if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    return true;
  }
  void exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      std::string msg = err ? err : "?";
      sqlite3_free(err);
      throw std::runtime_error(std::string(sql) + ": " + msg);
    }
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
    return s;
  }
  static void text(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
  }
  // A statement on one item: ?1 its code, ?2 its pieces.
  void itemStep(sqlite3_stmt* s, const Line& l) {
    text(s, 1, l.kode);
    sqlite3_bind_double(s, 2, l.pieces);
    step(s);
  }
  void step(sqlite3_stmt* s) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error(sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt *find_ = nullptr, *header_ = nullptr, *row_ = nullptr, *balance_ = nullptr, *newBalance_ = nullptr,
               *total_ = nullptr;
};

// ---- the writers --------------------------------------------------------

struct World {
  fs::path dir;
  bool removeDir = false;
  std::vector<Document> documents;
};
World world;

// Forks `writers` processes; each gets ready (`setUp(w)`), waits until all
// are, then saves its share of the documents (`save`). Returns the seconds
// from the start signal until the last writer has finished.
template <typename SetUp, typename Save>
double runWriters(int writers, SetUp setUp, Save save) {
  int ready[2], go[2];
  if (pipe(ready) != 0 || pipe(go) != 0) throw std::runtime_error("pipe");
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
      int status = 0;
      try {
        close(ready[0]);
        close(go[1]);
        auto writer = setUp(w);
        char c = 1;
        if (write(ready[1], &c, 1) != 1 || read(go[0], &c, 1) != 0) _exit(3);
        for (size_t d = size_t(w); d < world.documents.size(); d += size_t(writers)) save(writer, world.documents[d]);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %d: %s\n", w, e.what());
        status = 1;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  close(ready[1]);
  close(go[0]);
  for (int w = 0; w < writers; ++w) {
    char c;
    if (read(ready[0], &c, 1) != 1) break;
  }
  const auto start = std::chrono::steady_clock::now();
  close(go[1]);  // every writer's read returns: go
  bool failed = false;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    failed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  close(ready[0]);
  if (failed) throw std::runtime_error("a writer failed");
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

fs::path caseDir(const std::string& name) {
  const fs::path dir = world.dir / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

void report(benchmark::State& st, double seconds) {
  st.SetIterationTime(seconds);
  st.counters["docs_per_s"] = double(world.documents.size()) / seconds;
}

// With families > 1 the writers are spread over that many data directories,
// writer w on directory w % families: what a save lock (and journal) per
// branch table family would give at most, as no two families share one.
void savesOurs(benchmark::State& st) {
  const int writers = int(st.range(0)), families = int(st.range(1));
  for (auto _ : st) {
    std::vector<Installation> installations;
    for (int f = 0; f < families; ++f)
      installations.push_back(makeInstallation(caseDir("ours" + std::to_string(writers) + "-" + std::to_string(f))));
    const double seconds = runWriters(
        writers,
        [&](int w) {
          openWorkAreas(installations[size_t(w % families)]);
          return 0;
        },
        [](int, const Document& d) {
          if (!store::saveMovement(movement(d))) throw std::runtime_error("save refused: " + d.invoice);
        });
    report(st, seconds);
  }
}

void savesSqlite(benchmark::State& st) {
  const int writers = int(st.range(0));
  for (auto _ : st) {
    const fs::path file = caseDir("sqlite" + std::to_string(writers)) / "saves.sqlite";
    SqliteWriter::create(file);
    const double seconds = runWriters(
        writers, [&](int) { return std::make_unique<SqliteWriter>(file); },
        [](std::unique_ptr<SqliteWriter>& w, const Document& d) { w->save(d); });
    report(st, seconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const int documents = int(std::max<size_t>(40, bench::benchRows(0) / 20000));
  world.documents = makeDocuments(documents);
  const char* dirEnv = std::getenv("BJADI_BENCH_DIR");
  world.dir = dirEnv ? fs::path(dirEnv) : fs::temp_directory_path() / ("bjadi-save-bench-" + std::to_string(getpid()));
  world.removeDir = !dirEnv;
  fs::create_directories(world.dir);
  for (int n : kWriterCounts) {
    const std::string name = "save_" + std::to_string(n) + "_writers";
    benchmark::RegisterBenchmark((name + "/ours").c_str(), savesOurs)
        ->Args({n, 1})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/sqlite").c_str(), savesSqlite)
        ->Arg(n)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  }
  // No ratio: how far a finer save lock could take eight writers.
  for (int families : {2, 8})
    benchmark::RegisterBenchmark(("save_8_writers_" + std::to_string(families) + "_families/ours").c_str(), savesOurs)
        ->Args({8, families})->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("documents %d per case, %d lines each\n", documents, kLinesPerDocument);
  for (int n : kWriterCounts) reporter.printRatio("save_" + std::to_string(n) + "_writers");
  if (world.removeDir) fs::remove_all(world.dir);
  benchmark::Shutdown();
  return 0;
}
