// The per-warehouse stock card over a demo ledger: our tables (DBF + NTX)
// against the same selection done by SQLite over the same rows.
//
// Both sides list the same cards into the same report lines (kept in
// memory): per item of the range and per stored balance, the ledger rows of
// that item and warehouse in date order, the opening balance before the
// start date, the running balance, excluded kinds left out. Ours reads the
// ledger through its index on item + warehouse + date; SQLite through an
// index on (kode, gudang, tanggal). Loading is not timed.
//
// The stock per date and the mutation recapitulation run over the whole
// ledger the same way: ours through the one ledger walk of the reports,
// SQLite with the same selection and grouping in SQL; both sides must agree
// on the figures.
//
// BJADI_BENCH_ROWS sets the ledger size (default 1,000,000 rows; items are
// one per thousand rows). Prints "ratio <case> <our time / SQLite time>".
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "ledger_rows.h"
#include "ratio_reporter.h"
#include "reports/card_output.h"
#include "reports/card_rules.h"
#include "reports/card_tables.h"
#include "reports/card_walks.h"
#include "reports/mutation_request.h"
#include "reports/per_date_request.h"
#include "reports/report_tables.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "base/value.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

// State shared by loading, the cases and main; lines maps a case and side, such as
// "card_one_item/ours", to its line count or, for the whole-ledger cases, to a fingerprint of
// count and sum.
struct World {
  size_t rows = 0;
  std::vector<std::string> items;
  fs::path dir;
  sqlite3* sql = nullptr;
  std::map<std::string, size_t> lines;  // case -> lines listed (both sides must agree)
} world;

// Throws SQLite's message, or the statement itself when SQLite gives none.
void exec(const char* q) {
  char* err = nullptr;
  if (sqlite3_exec(world.sql, q, nullptr, nullptr, &err) != SQLITE_OK) throw std::runtime_error(err ? err : q);
}

// Our tables: the demo ledger with its index on item + warehouse + date,
// the items, their balances and an excluded kind.
void loadOurs(const std::vector<bench::LedgerRow>& rows, const std::map<std::pair<std::string, std::string>, long>& stock) {
  // Our side: the ledger with only its first index, plus item, balance and SETUP records; the
  // other catalogue tables are created empty.
  for (const char* t : {"MASTBRJ", "SETUP", "STOCK", "DFT_SJ1", "DFT_SJ2", "IMGNR_1", "IMGNR_2", "RELASI"})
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
    // HARGA and KTR are written as well, since the card lists the price and builds the description
    // from KTR.
    k.replace("HARGA", r.harga);
    k.replace("KTR", r.ktr);
    k.unlock();
  }
  // Built after the appends, so they run without an index to update.
  k.createIndex(world.dir / "KSTOCK1.ntx", ledger.indexes.at(0).key);
  db.close("k");
  store::BUKAFILE("MASTBRJ", true, 5, "m");
  for (const auto& ix : store::findTable("MASTBRJ")->indexes) db.current().attachIndex(ix.file);
  for (const auto& code : world.items) {
    db.current().append();
    db.current().replace("KODE", code);
    db.current().replace("NAMA", "BARANG " + code);
    db.current().replace("DOS", 12.0);
  }
  db.close("m");
  store::BUKAFILE("STOCK", true, 5, "s");
  for (const auto& ix : store::findTable("STOCK")->indexes) db.current().attachIndex(ix.file);
  // One balance record per item and warehouse, its JUMLAH the net of that pair's rows as main
  // computes it.
  for (const auto& [key, qty] : stock) {
    db.current().append();
    db.current().replace("KODE", key.first);
    db.current().replace("GUDANG", key.second);
    db.current().replace("JUMLAH", double(qty));
  }
  db.close("s");
  store::BUKAFILE("SETUP", true, 5, "u");
  db.current().attachIndex("setup");
  db.current().append();
  // The excluded kind, the same value the SQLite excluded table gets.
  db.current().replace("SETUP", "PROD-");
  db.close("u");
}

// The same data in SQLite: RELASI stored empty and I_PCS and BATAL as 0 for every row, one balance
// per pair, and the items with DOS 12.
void loadSqlite(const std::vector<bench::LedgerRow>& rows, const std::map<std::pair<std::string, std::string>, long>& stock) {
  if (sqlite3_open((world.dir / "card.sqlite").c_str(), &world.sql) != SQLITE_OK) throw std::runtime_error("sqlite");
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF");
  exec("CREATE TABLE kstock (kode TEXT, gudang TEXT, tanggal TEXT, form TEXT, invoice TEXT, relasi TEXT, "
       "ktr TEXT, masuk INTEGER, keluar INTEGER, harga REAL, i_pcs INTEGER, batal INTEGER)");
  exec("CREATE TABLE stock (kode TEXT, gudang TEXT, jumlah INTEGER)");
  exec("CREATE TABLE mastbrj (kode TEXT PRIMARY KEY, nama TEXT, dos INTEGER)");
  exec("CREATE TABLE excluded (form TEXT PRIMARY KEY)");
  exec("BEGIN");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(world.sql,
                     "INSERT INTO kstock VALUES (?1, ?2, ?3, ?4, ?5, '', ?6, ?7, ?8, ?9, 0, 0)", -1, &ins, nullptr);
  for (const auto& r : rows) {
    sqlite3_reset(ins);
    int i = 1;
    for (const std::string* t : {&r.kode, &r.gudang, &r.tanggal, &r.form, &r.invoice, &r.ktr})
      sqlite3_bind_text(ins, i++, t->c_str(), int(t->size()), SQLITE_STATIC);
    sqlite3_bind_int64(ins, i++, r.masuk);
    sqlite3_bind_int64(ins, i++, r.keluar);
    sqlite3_bind_double(ins, i++, r.harga);
    sqlite3_step(ins);
  }
  sqlite3_finalize(ins);
  for (const auto& [key, qty] : stock) {
    const std::string q = "INSERT INTO stock VALUES ('" + key.first + "', '" + key.second + "', " + std::to_string(qty) + ")";
    exec(q.c_str());
  }
  for (const auto& code : world.items) {
    const std::string q = "INSERT INTO mastbrj VALUES ('" + code + "', 'BARANG " + code + "', 12)";
    exec(q.c_str());
  }
  exec("INSERT INTO excluded VALUES ('PROD-')");
  exec("COMMIT");
  // Built after the commit as on our side; kstock1 has the column order of our ledger index, and
  // stock1 serves the balance lookup by code and warehouse.
  exec("CREATE INDEX kstock1 ON kstock (kode, gudang, tanggal)");
  exec("CREATE INDEX stock1 ON stock (kode, gudang)");
}

// Items [first, first + count) of the demo, kept inside a smaller demo.
reports::CardRequest request(size_t firstItem, size_t count) {
  // The first item and the count are each capped at half the items, and the range end at the last
  // item. With 1,000 items, {100, 100} gives items 100 to 199; with 40 items it gives items 20 to
  // 39.
  const size_t half = world.items.size() / 2;
  firstItem = std::min(firstItem, half);
  count = std::min(count, half);
  reports::CardRequest r;
  r.fromCode = world.items.at(firstItem);
  r.toCode = world.items.at(std::min(world.items.size() - 1, firstItem + count - 1));
  r.allWarehouses = true;
  r.start = {2026, 1, 1};
  r.branchName = "PUSAT";
  return r;
}

// Counts lines over every page the sink collected, so page breaks do not change the total.
size_t lineCount(const reports::MemorySink& sink) {
  size_t n = 0;
  for (const auto& p : sink.pages) n += p.size();
  return n;
}

// Our card: perWarehouseCard walks the ledger into the report writer, which fills the in-memory
// sink.
size_t ours(const reports::CardRequest& r) {
  reports::MemorySink sink;
  reports::perWarehouseCard(r, *reports::cardReport(reports::CardKind::PerWarehouse, r, sink));
  return lineCount(sink);
}

// The same card from SQLite: the balances of the items in the range, then
// per balance the item's rows of that warehouse in date order.
size_t theirs(const reports::CardRequest& r) {
  // Both sides feed the same report writer over a MemorySink, so headings, page breaks and
  // closings are counted alike and only the reading of the data differs.
  reports::MemorySink sink;
  auto out = reports::cardReport(reports::CardKind::PerWarehouse, r, sink);
  sqlite3_stmt *bal = nullptr, *rows = nullptr;
  // Balances in the range together with the item's name, ordered by code and warehouse as the card
  // is.
  sqlite3_prepare_v2(world.sql,
                     "SELECT s.kode, s.gudang, s.jumlah, m.nama FROM stock s JOIN mastbrj m ON m.kode = s.kode "
                     "WHERE s.kode BETWEEN ?1 AND ?2 ORDER BY s.kode, s.gudang",
                     -1, &bal, nullptr);
  // Prepared once and rebound for each balance: that pair's rows in date order, with excluded
  // forms left out.
  sqlite3_prepare_v2(world.sql,
                     "SELECT tanggal, form, invoice, relasi, ktr, masuk, keluar, harga, i_pcs, batal FROM kstock "
                     "WHERE kode = ?1 AND gudang = ?2 AND form NOT IN (SELECT form FROM excluded) ORDER BY tanggal",
                     -1, &rows, nullptr);
  // The bounds are trimmed before they are compared as text with the stored codes; start takes the
  // form dtos() gives, the form the rows' dates are compared in below.
  const std::string from = base::trim(r.fromCode), to = base::trim(r.toCode), start = r.start.dtos();
  auto text = [](sqlite3_stmt* s, int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, c))); };
  sqlite3_bind_text(bal, 1, from.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_text(bal, 2, to.c_str(), -1, SQLITE_STATIC);
  out->begin();
  while (sqlite3_step(bal) == SQLITE_ROW) {
    const std::string kode = text(bal, 0), gudang = text(bal, 1), nama = text(bal, 3);
    const double master = sqlite3_column_double(bal, 2);
    // Reset before rebinding, since the previous pair's walk ran the statement to its end.
    sqlite3_reset(rows);
    sqlite3_bind_text(rows, 1, kode.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(rows, 2, gudang.c_str(), -1, SQLITE_TRANSIENT);
    double balance = 0, debit = 0, credit = 0;
    bool headed = false, later = false;
    while (sqlite3_step(rows) == SQLITE_ROW) {
      reports::CardEntry e;
      e.tanggal = Date::fromDtos(text(rows, 0));
      const bool cancelled = sqlite3_column_int(rows, 9) != 0;
      // Rows before the start only build the opening balance, cancelled ones not even that, and
      // they produce no line.
      if (text(rows, 0) < start) {
        if (!cancelled) balance += sqlite3_column_double(rows, 5) - sqlite3_column_double(rows, 6);
        continue;
      }
      // The heading is written once, at the first row from the start on, and carries the opening
      // balance reached so far.
      if (!headed) {
        later = headed = true;
        out->breakIfFull();
        out->blockHeading(kode, nama, reports::gudangKey(gudang), balance);
      }
      out->breakIfFull();
      e.form = text(rows, 1);
      e.invoice = text(rows, 2);
      e.relasi = text(rows, 3);
      e.description = reports::rowDescription(e.form, e.relasi, text(rows, 4));
      e.masuk = sqlite3_column_double(rows, 5);
      e.keluar = sqlite3_column_double(rows, 6);
      e.harga = sqlite3_column_double(rows, 7);
      // A cancelled row is listed with the running balance but leaves the balance and both totals
      // unchanged.
      if (cancelled) {
        out->cancelledRow(e, balance);
        continue;
      }
      balance += e.masuk - e.keluar;
      debit += e.masuk;
      credit += e.keluar;
      out->row(e, balance);
    }
    // A pair with no row from the start on still gets a heading when its stored balance is not
    // zero, with the opening balance as its figure.
    if (!later && master != 0) {
      out->breakIfFull();
      out->blockHeading(kode, nama, reports::gudangKey(gudang), balance);
    }
    // A closing follows only when some figure is not zero; a pair with stored balance 0 and no
    // rows writes nothing at all.
    if (master != 0 || debit != 0 || credit != 0 || balance != 0) out->closing(master, debit, credit, balance);
  }
  out->finish();
  sqlite3_finalize(bal);
  sqlite3_finalize(rows);
  return lineCount(sink);
}

// The stock per date of every item and warehouse: pairs listed and their sum.
const Date kPerDate{2026, 6, 30};
// Closes the card tables opened in main and opens the per-date tables, so this case pays for
// opening them on every iteration. The result folds the pair count and the truncated sum into one
// number: 3 pairs summing 42.7 give 3 * 1000003 + 42 = 3000051.
size_t oursPerDate() {
  store::db().closeAll();
  if (!reports::openStockReportTables(reports::StockReportTables::PerDate, ' ')) throw std::runtime_error("open");
  reports::PerDateRequest r;
  r.date = kPerDate;
  r.transitFrom = kPerDate;
  const reports::PerDateResult result = reports::stockPerDate(r);
  double sum = 0;
  for (const auto& row : result.rows) sum += row.q;
  return result.rows.size() * 1000003 + static_cast<size_t>(sum);
}
// Stock at the date as the stored balance less every counted row dated after it: a balance of 50
// with 10 in and 3 out later gives 43. Pairs at zero are not listed, and the fingerprint is built
// as on our side.
size_t theirsPerDate() {
  sqlite3_stmt* q = nullptr;
  sqlite3_prepare_v2(world.sql,
                     "SELECT s.kode, s.gudang, m.nama, s.jumlah - COALESCE((SELECT SUM(k.masuk - k.keluar) FROM kstock k "
                     "WHERE k.kode = s.kode AND k.gudang = s.gudang AND k.tanggal > ?1 AND k.batal = 0 "
                     "AND k.form NOT IN (SELECT form FROM excluded)), 0) FROM stock s JOIN mastbrj m ON m.kode = s.kode "
                     "ORDER BY s.kode, s.gudang",
                     -1, &q, nullptr);
  const std::string d = kPerDate.dtos();
  sqlite3_bind_text(q, 1, d.c_str(), -1, SQLITE_STATIC);
  size_t listed = 0;
  double sum = 0;
  while (sqlite3_step(q) == SQLITE_ROW) {
    const double v = sqlite3_column_double(q, 3);
    if (v == 0) continue;
    ++listed;
    sum += v;
  }
  sqlite3_finalize(q);
  return listed * 1000003 + static_cast<size_t>(sum);
}

// The mutation recapitulation of a quarter over every item and warehouse.
const Date kRecapFrom{2026, 4, 1}, kRecapTo{2026, 6, 30};
// Opens its own tables on every iteration too; null entries are skipped, and each other entry adds
// its closing and its transfers out to the sum.
size_t oursRecap() {
  store::db().closeAll();
  if (!reports::openStockReportTables(reports::StockReportTables::Recapitulation, ' '))
    throw std::runtime_error("open");
  reports::MutationRequest r;
  r.from = kRecapFrom;
  r.to = kRecapTo;
  double sum = 0;
  size_t listed = 0;
  for (const auto& e : reports::mutationRecap(r))
    if (e) {
      ++listed;
      sum += e->closing + e->moves[reports::kTransferOut];
    }
  return listed * 1000003 + static_cast<size_t>(sum);
}
size_t theirsRecap() {
  sqlite3_stmt* q = nullptr;
  // The LEFT JOIN keeps pairs with no counted rows up to the end date; their sums are NULL and
  // read as 0. Column 3 is the net before the start, 4 the net within the quarter, 5 the quarter's
  // row count and 9 the quarter's MTS transfers out, MTSAB excluded.
  sqlite3_prepare_v2(
      world.sql,
      "SELECT s.kode, s.gudang, m.nama, "
      "SUM(CASE WHEN k.tanggal < ?1 THEN k.masuk - k.keluar ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 THEN k.masuk - k.keluar ELSE 0 END), "
      "COUNT(CASE WHEN k.tanggal >= ?1 THEN 1 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND (k.form LIKE 'PROD%' OR k.form LIKE 'MTSAB%' OR k.form LIKE 'RETBL%' OR "
      "k.form LIKE 'BPB%') THEN k.masuk ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND (k.form LIKE 'PROD%' OR k.form LIKE 'MTSAB%' OR k.form LIKE 'RETBL%' OR "
      "k.form LIKE 'BPB%') THEN k.keluar ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND k.form LIKE 'MTS%' AND k.form NOT LIKE 'MTSAB%' THEN k.masuk ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND k.form LIKE 'MTS%' AND k.form NOT LIKE 'MTSAB%' THEN k.keluar ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND k.form LIKE 'KRCB%' THEN k.masuk ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND k.form LIKE 'KRCB%' THEN k.keluar ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND k.form LIKE 'JUAL%' THEN k.keluar ELSE 0 END), "
      "SUM(CASE WHEN k.tanggal >= ?1 AND k.form LIKE 'JUAL%' THEN k.masuk ELSE 0 END) "
      "FROM stock s JOIN mastbrj m ON m.kode = s.kode LEFT JOIN kstock k ON k.kode = s.kode AND k.gudang = s.gudang "
      "AND k.tanggal <= ?2 AND k.batal = 0 AND k.form NOT IN (SELECT form FROM excluded) "
      "GROUP BY s.kode, s.gudang ORDER BY s.kode, s.gudang",
      -1, &q, nullptr);
  const std::string from = kRecapFrom.dtos(), to = kRecapTo.dtos();
  sqlite3_bind_text(q, 1, from.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_text(q, 2, to.c_str(), -1, SQLITE_STATIC);
  size_t listed = 0;
  double sum = 0;
  while (sqlite3_step(q) == SQLITE_ROW) {
    const double closing = sqlite3_column_double(q, 3) + sqlite3_column_double(q, 4);
    // A pair is listed when it moved in the quarter or closes non-zero: opening 20, quarter net -5
    // and 3 rows give closing 15, and 4 transferred out add 19 to the sum.
    if (sqlite3_column_int64(q, 5) == 0 && closing == 0) continue;
    ++listed;
    sum += closing + sqlite3_column_double(q, 9);
  }
  sqlite3_finalize(q);
  return listed * 1000003 + static_cast<size_t>(sum);
}

// A whole-ledger case: its name and the two functions whose fingerprints must match.
struct WholeLedgerCase {
  const char* name;
  size_t (*ours)();
  size_t (*theirs)();
};
const WholeLedgerCase kWholeLedger[] = {{"stock_per_date", oursPerDate, theirsPerDate},
                                        {"mutation_recap", oursRecap, theirsRecap}};
void runWholeOurs(benchmark::State& st, const WholeLedgerCase& c) {
  for (auto _ : st) world.lines[std::string(c.name) + "/ours"] = c.ours();
}
void runWholeSqlite(benchmark::State& st, const WholeLedgerCase& c) {
  for (auto _ : st) world.lines[std::string(c.name) + "/sqlite"] = c.theirs();
}

// A card case: the item range handed to request, which may narrow it to fit the demo.
struct Case {
  const char* name;
  size_t firstItem, count;
};
const Case kCases[] = {{"card_one_item", 7, 1}, {"card_hundred_items", 100, 100}};

// Each iteration overwrites the case's entry, so main compares the last run of each side.
void runOurs(benchmark::State& st, const Case& c) {
  for (auto _ : st) world.lines[std::string(c.name) + "/ours"] = ours(request(c.firstItem, c.count));
}
void runSqlite(benchmark::State& st, const Case& c) {
  for (auto _ : st) world.lines[std::string(c.name) + "/sqlite"] = theirs(request(c.firstItem, c.count));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  world.rows = bench::benchRows(1000);
  world.dir = fs::temp_directory_path() / ("bjadi-card-bench-" + std::to_string(getpid()));
  fs::remove_all(world.dir);
  fs::create_directories(world.dir);
  std::fprintf(stderr, "generating and loading %zu ledger rows into %s ...\n", world.rows, world.dir.c_str());
  const auto rows = bench::makeRows(world.rows, 1);
  world.items = bench::itemCodes(world.rows);
  std::map<std::pair<std::string, std::string>, long> stock;
  // Balances are the net of all rows per item and warehouse; both stores are loaded from this same
  // map.
  for (const auto& r : rows) stock[{r.kode, r.gudang}] += r.masuk - r.keluar;
  loadOurs(rows, stock);
  loadSqlite(rows, stock);
  // The card tables are opened once here, outside the timing, before the card cases, which are
  // registered first; the whole-ledger cases close them and open their own.
  if (!reports::openCardTables(reports::CardTables::PerWarehouse, ' ')) return 1;

  for (const auto& c : kCases) {
    benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), runOurs, c)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/sqlite").c_str(), runSqlite, c)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  for (const auto& c : kWholeLedger) {
    benchmark::RegisterBenchmark((std::string(c.name) + "/ours").c_str(), runWholeOurs, c)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string(c.name) + "/sqlite").c_str(), runWholeSqlite, c)->UseRealTime()->Unit(benchmark::kMillisecond);
  }
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("rows %zu, items %zu\n", world.rows, world.items.size());
  int status = 0;
  std::vector<std::string> names;
  for (const auto& c : kCases) names.push_back(c.name);
  for (const auto& c : kWholeLedger) names.push_back(c.name);
  for (const auto& n : names) {
    const char* name = n.c_str();
    // A case that did not run reads 0 on both sides; any difference makes the exit status 1.
    if (world.lines[n + "/ours"] != world.lines[n + "/sqlite"]) {
      std::printf("MISMATCH %s: %zu lines against %zu\n", name, world.lines[n + "/ours"], world.lines[n + "/sqlite"]);
      status = 1;
    }
    reporter.printRatio(n);
  }
  store::db().closeAll();
  sqlite3_close(world.sql);
  fs::remove_all(world.dir);
  return status;
}
