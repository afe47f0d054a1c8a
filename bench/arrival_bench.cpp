// The shipment arrival recapitulation over a generated head-office ledger
// with the fourteen branch families: our tables (DBF + NTX) against the same
// joins done by SQLite over the same rows.
//
// The ledger of branch "P" holds productions, transfers, sales, returns and
// shipments to the branches; each shipment is booked in one branch's
// headers, as a distributor receipt (KRCBX) in the head office's headers, as
// a receipt of the Batam site, or nowhere (still under way). Ours walks the
// balances and each pair's ledger rows through their index and looks every
// shipment up once by number in the branch headers; SQLite decides the same
// per document with EXISTS over an index on (form, invoice) and groups per
// pair, class and destination. Both sides must agree on every column sum.
//
// BJADI_BENCH_ROWS sets the ledger size (default 1,000,000 rows). Prints
// "ratio arrival_recap <our time / SQLite time>". Loading is not timed.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "ledger_rows.h"
#include "ratio_reporter.h"
#include "reports/arrival_request.h"
#include "reports/branch_documents.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "base/value.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

// The 14 branch family letters; docFor picks one for each branch-booked shipment, and load creates
// one headers table for each of them plus the head office "P".
constexpr std::string_view kBranches = "JSBDULIHMKAOCN";
// Seventeen relations; docFor picks one for each KRCB+ document as g % 17, and theirs() maps each
// to a destination by the relation prefixes of kArrivalDestinations.
const char* const kRelations[] = {"RPSLO",  "RPJKA",  "RPSB01", "RPBDA", "RPLPG", "RPPDG", "RPPLB", "RPBALI", "RPBMA",
                                  "RPMDA",  "RPPONT", "RPSMD",  "RPMDO", "RPPKB", "RPMKS", "RPDIST", "XYZ01"};
const Date kFrom{2026, 4, 1}, kTo{2026, 6, 30};

// Where a document stands on the receiving side.
enum Booked { Nowhere, AtBranch, AtDistributor, AtBatam };
// The form and relation decided for one document number, and where it is booked; branch is set
// only when booked is AtBranch.
struct Doc {
  std::string form, relasi;
  Booked booked = Nowhere;
  char branch = ' ';
};

// State shared by load, the two timed runs and main: the scratch directory, the open SQLite handle
// and the last column sums of each side, which main compares.
struct World {
  fs::path dir;
  sqlite3* sql = nullptr;
  std::map<std::string, std::vector<double>> sums;  // case side -> column sums
} world;

// Runs one or more statements on the shared handle and throws with SQLite's message, or the query
// text if there is none.
void exec(const char* q) {
  char* err = nullptr;
  if (sqlite3_exec(world.sql, q, nullptr, nullptr, &err) != SQLITE_OK) throw std::runtime_error(err ? err : q);
}

// Spreads consecutive invoice numbers over unrelated 64-bit values, so that neighbouring documents
// get independent forms and destinations.
uint64_t mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdull;
  x ^= x >> 33;
  return x;
}

// The forms and receiving sides of the generated documents, decided per number.
Doc docFor(const std::string& invoice) {
  // Invoices are ten-digit strings from makeRows, so stoull never fails here. h % 12 picks the
  // form (three of twelve slots are KRCB+), and g = h / 12 feeds the later choices, independent of
  // the form.
  const uint64_t h = mix(std::stoull(invoice));
  static const char* forms[] = {"KRCB+", "KRCB+", "KRCB+", "JUAL+", "PROD+", "PROD+",
                                "MTSAG", "MTSGD", "MTSGD", "JUAL-", "KRCB-", "MTSAG"};
  Doc d;
  d.form = forms[h % 12];
  const uint64_t g = h / 12;
  if (d.form == "KRCB+") {
    d.relasi = kRelations[g % 17];
    // Of ten slots, two leave the shipment under way, one books it at the distributor, one at
    // Batam and six at a branch, which g / 170 % 14 picks.
    switch (g / 17 % 10) {
      case 0: case 1: d.booked = Nowhere; break;
      case 2: d.booked = AtDistributor; break;
      case 3: d.booked = AtBatam; break;
      default: d.booked = AtBranch; d.branch = kBranches[g / 170 % 14];
    }
  } else if (d.form == "JUAL+") {
    // Odd g sends the sale to NRPBATAM, and half of those are booked at Batam; even g goes to
    // C0001 and is never booked. The other forms keep an empty relation and are booked nowhere.
    d.relasi = g % 2 ? "NRPBATAM" : "C0001";
    d.booked = g % 2 && g / 2 % 2 ? AtBatam : Nowhere;
  }
  return d;
}

// Appends one record, writes the given fields and unlocks, so the record reaches the table and the
// attached indexes.
void add(dbf::Area& a, const std::vector<std::pair<const char*, std::string>>& fields) {
  a.append();
  for (const auto& [f, v] : fields) a.replace(f, v);
  a.unlock();
}

// Opens a catalogue table and attaches every index the catalogue lists for it, so that the appends
// made through the returned area keep those indexes current.
dbf::Area& openTable(const std::string& name, const std::string& alias) {
  store::BUKAFILE(name, true, 5, alias);
  for (const auto& ix : store::findTable(name)->indexes) store::db().current().attachIndex(ix.file);
  return store::db().current();
}

// Fills both stores from the same rows and is not timed. Each row first gets its document's form,
// relation and in/out split. Then come the item master, one balance per item and warehouse pair,
// the excluded form, and the receiving-side records.
void load(std::vector<bench::LedgerRow>& rows, const std::vector<std::string>& items) {
  // Our tables.
  const std::string ledgerName = store::familyFile(store::Family::Ledger, 'P');
  for (const char* t : {"MASTBRJ", "SETUP", "STOCKBP", "BPBELI1"}) store::createCatalogueTable(world.dir, *store::findTable(t));
  // Headers tables for "P" and the 14 branches, 15 in all.
  for (char b : std::string("P") + std::string(kBranches))
    store::createCatalogueTable(world.dir, store::familyTable(store::Family::Headers, b));
  auto& db = store::db();
  db.setStartDirectory(world.dir);
  const auto& ledger = store::familyTable(store::Family::Ledger, 'P');
  dbf::createTable(world.dir / (ledgerName + ".dbf"), ledger.fields);
  // SQLite's.
  if (sqlite3_open((world.dir / "arrival.sqlite").c_str(), &world.sql) != SQLITE_OK) throw std::runtime_error("sqlite");
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=OFF");
  exec("CREATE TABLE kstock (kode TEXT, gudang TEXT, tanggal TEXT, form TEXT, invoice TEXT, relasi TEXT, "
       "masuk INTEGER, keluar INTEGER, batal INTEGER)");
  exec("CREATE TABLE stock (kode TEXT, gudang TEXT)");
  exec("CREATE TABLE mastbrj (kode TEXT PRIMARY KEY, nama TEXT, dos INTEGER)");
  exec("CREATE TABLE excluded (form TEXT PRIMARY KEY)");
  exec("CREATE TABLE heads (branch TEXT, form TEXT, invoice TEXT)");
  exec("CREATE TABLE bpbeli1 (nomor TEXT)");
  // All SQLite inserts run in one transaction, committed at the end; the SQLite indexes are built
  // only after the commit.
  exec("BEGIN");
  sqlite3_stmt* ins = nullptr;
  sqlite3_prepare_v2(world.sql, "INSERT INTO kstock VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0)", -1, &ins, nullptr);
  db.use(ledgerName, true, "k");
  dbf::Area& k = db.select("k");
  // Each invoice is decided once and reused, so every line of a document shares its form, relation
  // and booking. pairs collects the (kode, gudang) pairs that have ledger rows.
  std::map<std::string, Doc> docs;
  std::map<std::pair<std::string, std::string>, bool> pairs;
  for (auto& r : rows) {
    auto [it, fresh] = docs.try_emplace(r.invoice);
    if (fresh) it->second = docFor(r.invoice);
    const Doc& d = it->second;
    r.form = d.form;
    // makeRows fills only one of masuk and keluar, so q is the row's quantity. Incoming forms move
    // it to masuk and all others to keluar. For example, keluar 40 under PROD+ becomes masuk 40,
    // keluar 0.
    const int64_t q = r.masuk + r.keluar;
    const bool in = d.form == "PROD+" || d.form == "MTSGD" || d.form == "JUAL-" || d.form == "KRCB-";
    r.masuk = in ? q : 0;
    r.keluar = in ? 0 : q;
    k.append();
    bench::writeStockFields(k, r);
    k.replace("RELASI", d.relasi);
    k.unlock();
    pairs[{r.kode, r.gudang}] = true;
    sqlite3_reset(ins);
    int i = 1;
    // The six texts bind to ?1 to ?6 in this order. SQLITE_STATIC holds because r and the docs
    // entry outlive the step.
    const std::string* texts[] = {&r.kode, &r.gudang, &r.tanggal, &r.form, &r.invoice, &d.relasi};
    for (const std::string* t : texts)
      sqlite3_bind_text(ins, i++, t->c_str(), int(t->size()), SQLITE_STATIC);
    sqlite3_bind_int64(ins, i++, r.masuk);
    sqlite3_bind_int64(ins, i++, r.keluar);
    sqlite3_step(ins);
  }
  sqlite3_finalize(ins);
  // The ledger's first index is built once, after all rows are in, instead of being kept up to
  // date on every append.
  k.createIndex(world.dir / (ledger.indexes.at(0).file + ".ntx"), ledger.indexes.at(0).key);
  db.close("k");
  dbf::Area& m = openTable("MASTBRJ", "m");
  // One master row per item code, with DOS 12 on both sides.
  for (const auto& code : items) {
    add(m, {{"KODE", code}, {"NAMA", "BARANG " + code}});
    m.replace("DOS", 12.0);
    exec(("INSERT INTO mastbrj VALUES ('" + code + "', 'BARANG " + code + "', 12)").c_str());
  }
  db.close("m");
  dbf::Area& s = openTable("STOCKBP", "s");
  // One balance row per pair that has at least one ledger row; pairs without rows never reach
  // either side.
  for (const auto& [key, _] : pairs) {
    add(s, {{"KODE", key.first}, {"GUDANG", key.second}});
    exec(("INSERT INTO stock VALUES ('" + key.first + "', '" + key.second + "')").c_str());
  }
  db.close("s");
  dbf::Area& u = openTable("SETUP", "u");
  // PROD- is the form both sides leave out: ours through SETUP, SQLite through the excluded table.
  add(u, {{"SETUP", "PROD-"}});
  exec("INSERT INTO excluded VALUES ('PROD-')");
  db.close("u");
  dbf::Area& batam = openTable("BPBELI1", "b");
  std::map<char, dbf::Area*> heads;
  for (char b : std::string("P") + std::string(kBranches))
    heads[b] = &openTable(store::familyFile(store::Family::Headers, b), std::string("h") + b);
  // A Batam booking goes to BPBELI1. A distributor booking goes to the head office headers as
  // KRCBX. A branch booking goes to that branch's headers under the document's own form. Under-way
  // documents get no record anywhere.
  for (const auto& [number, d] : docs) {
    if (d.booked == AtBatam) {
      add(batam, {{"NOMOR", number}});
      exec(("INSERT INTO bpbeli1 VALUES ('" + number + "')").c_str());
    } else if (d.booked != Nowhere) {
      const char b = d.booked == AtDistributor ? 'P' : d.branch;
      const std::string form = d.booked == AtDistributor ? "KRCBX" : d.form;
      add(*heads[b], {{"FORM", form}, {"INVOICE", number}});
      exec(("INSERT INTO heads VALUES ('" + std::string(1, b) + "', '" + form + "', '" + number + "')").c_str());
    }
  }
  db.closeAll();
  exec("COMMIT");
  exec("CREATE INDEX kstock1 ON kstock (kode, gudang, tanggal)");
  // heads1 serves the per-document EXISTS lookups on (form, invoice), and bpbeli11 serves the
  // Batam lookups.
  exec("CREATE INDEX heads1 ON heads (form, invoice)");
  exec("CREATE INDEX bpbeli11 ON bpbeli1 (nomor)");
}

// Column sums of a run: listed pairs, opening, production, transfers in and
// out, closing, then the 18 under-way and the 18 arrived destinations.
constexpr size_t kSums = 6 + 2 * reports::kDestinations;

// Runs the report over the period and closes every table, so each iteration starts fresh. Column 0
// counts the listed pairs and columns 1 to 5 sum the balances. The destinations follow: under way
// at 6 + d and arrived at 6 + kDestinations + d.
std::vector<double> ours() {
  reports::BranchDocuments branches;
  if (!reports::openArrivalTables(branches)) throw std::runtime_error("open");
  reports::ArrivalRequest r;
  r.from = kFrom;
  r.to = kTo;
  const reports::ArrivalResult result = reports::arrivalRecap(r, branches);
  store::db().closeAll();
  std::vector<double> s(kSums, 0.0);
  for (const auto& row : result.rows) {
    const double v[] = {1, row.opening, row.production, row.transferIn, row.transferOut, row.closing};
    for (size_t i = 0; i < 6; ++i) s[i] += v[i];
    for (int d = 0; d < reports::kDestinations; ++d) {
      s[6 + d] += row.underWay[d];
      s[6 + reports::kDestinations + d] += row.arrived[d];
    }
  }
  return s;
}

// The same in SQLite: the receiving side per shipment document, then per
// pair the rows of the period grouped by class and destination.
std::vector<double> theirs() {
  // The first sixteen destinations are matched by relation prefix in table order, so the first
  // matching prefix wins; anything else becomes 17.
  std::string destination = "CASE";
  for (int d = 0; d < 16; ++d)
    destination += std::string(" WHEN k.relasi LIKE '") + reports::kArrivalDestinations[d].relationPrefix + "%' THEN " +
                   std::to_string(d);
  destination += " ELSE 17 END";
  // how is 1 for a Batam receipt, tested first for both forms. Otherwise JUAL+ gets 0, and KRCB+
  // gets 2 for a KRCBX in "P", 3 for its own form in a branch, or 0. Each row's class is -1 for
  // before the period, -2 production, -3 transfer, -4 other, a destination 0 to 17 while under
  // way, or 100 plus the destination once arrived. For example, a KRCB+ row with how 3 and
  // destination 2 gets class 102. The LEFT JOIN from stock keeps pairs without rows as one group
  // with COUNT 0.
  const std::string q =
      "WITH docs AS (SELECT DISTINCT invoice, form FROM kstock WHERE form IN ('KRCB+', 'JUAL+') AND batal = 0 "
      "AND tanggal BETWEEN ?1 AND ?2), "
      "arrival AS (SELECT d.invoice, d.form, CASE "
      "WHEN EXISTS (SELECT 1 FROM bpbeli1 b WHERE b.nomor = d.invoice) THEN 1 "
      "WHEN d.form = 'JUAL+' THEN 0 "
      "WHEN EXISTS (SELECT 1 FROM heads h WHERE h.form = 'KRCBX' AND h.invoice = d.invoice AND h.branch = 'P') THEN 2 "
      "WHEN EXISTS (SELECT 1 FROM heads h WHERE h.form = d.form AND h.invoice = d.invoice AND h.branch <> 'P') THEN 3 "
      "ELSE 0 END AS how FROM docs d) "
      "SELECT s.kode, s.gudang, "
      "CASE WHEN k.tanggal < ?1 THEN -1 WHEN k.form LIKE 'PROD%' THEN -2 "
      "WHEN k.form LIKE 'MTS%' OR k.form LIKE 'KRCB-%' OR k.form LIKE 'KRCBZ%' OR k.form LIKE 'KRCBX%' THEN -3 "
      "WHEN k.form = 'JUAL+' AND k.relasi NOT LIKE 'NRPBATAM%' THEN 17 "
      "WHEN k.form = 'JUAL+' AND a.how = 1 THEN 116 WHEN k.form = 'JUAL+' THEN 16 "
      "WHEN k.form = 'KRCB+' AND a.how = 1 THEN 116 WHEN k.form = 'KRCB+' AND a.how = 2 THEN 115 "
      "WHEN k.form = 'KRCB+' AND a.how = 3 THEN 100 + " + destination + " "
      "WHEN k.form = 'KRCB+' THEN " + destination + " ELSE -4 END AS class, "
      "COALESCE(a.how, 0), SUM(k.masuk), SUM(k.keluar), COUNT(k.kode) "
      "FROM stock s LEFT JOIN kstock k ON k.kode = s.kode AND k.gudang = s.gudang AND k.tanggal <= ?2 "
      "AND k.batal = 0 AND k.form NOT IN (SELECT form FROM excluded) "
      "LEFT JOIN arrival a ON a.invoice = k.invoice AND a.form = k.form "
      "GROUP BY s.kode, s.gudang, class, COALESCE(a.how, 0) ORDER BY s.kode, s.gudang";
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(world.sql, q.c_str(), -1, &st, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(world.sql));
  // Both the bounds and tanggal are YYYYMMDD strings, so text comparison orders them as dates.
  const std::string from = kFrom.dtos(), to = kTo.dtos();
  sqlite3_bind_text(st, 1, from.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_text(st, 2, to.c_str(), -1, SQLITE_STATIC);
  std::vector<double> s(kSums, 0.0), pair(kSums, 0.0);
  std::string current;
  bool active = false;
  // A pair counts only when it has a row in the period or a nonzero opening, and then adds 1 to
  // column 0. pair is cleared either way.
  auto flush = [&] {
    if (!current.empty() && (active || pair[1] != 0)) {
      pair[0] = 1;
      for (size_t i = 0; i < kSums; ++i) s[i] += pair[i];
    }
    std::fill(pair.begin(), pair.end(), 0.0);
    active = false;
  };
  auto text = [&](int c) { return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c))); };
  while (sqlite3_step(st) == SQLITE_ROW) {
    // ORDER BY keeps all groups of a pair together, so a change of key means the previous pair is
    // complete.
    const std::string key = text(0) + "|" + text(1);
    if (key != current) {
      flush();
      current = key;
    }
    // The COUNT 0 group is the LEFT JOIN's empty row; the pair is still flushed but is listed only
    // if something else marks it.
    if (sqlite3_column_int64(st, 6) == 0) continue;  // a pair without rows
    const int cls = sqlite3_column_int(st, 2);
    const double in = sqlite3_column_double(st, 4), out = sqlite3_column_double(st, 5);
    // Every class adds to the closing balance. For example, opening 100 and 30 shipped under way
    // to destination 2 give pair[1] = 100, pair[8] = 30 and a closing balance of 70.
    if (cls == -1) {
      pair[1] += in - out;
    } else {
      active = true;
      if (cls == -2) pair[2] += in - out;
      if (cls == -3) {
        pair[3] += in;
        pair[4] += out;
      }
      if (cls >= 100) pair[6 + reports::kDestinations + (cls - 100)] += out;
      else if (cls >= 0) pair[6 + cls] += out;
    }
    pair[5] += in - out;
  }
  flush();
  sqlite3_finalize(st);
  return s;
}

void runOurs(benchmark::State& st) {
  // Only the last iteration's sums are kept; each side should give the same sums on every run.
  for (auto _ : st) world.sums["ours"] = ours();
}
void runSqlite(benchmark::State& st) {
  for (auto _ : st) world.sums["sqlite"] = theirs();
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The row count is at least 1000, or BJADI_BENCH_ROWS, or a million. The directory is unique to
  // this process and cleared of leftovers.
  const size_t count = bench::benchRows(1000);
  world.dir = fs::temp_directory_path() / ("bjadi-arrival-bench-" + std::to_string(getpid()));
  fs::remove_all(world.dir);
  fs::create_directories(world.dir);
  std::fprintf(stderr, "generating and loading %zu ledger rows and the branch headers into %s ...\n", count,
               world.dir.c_str());
  // Salt 3 gives a stream of its own, and loading happens before registration, so it is not timed.
  auto rows = bench::makeRows(count, 3);
  load(rows, bench::itemCodes(count));
  benchmark::RegisterBenchmark("arrival_recap/ours", runOurs)->UseRealTime()->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("arrival_recap/sqlite", runSqlite)->UseRealTime()->Unit(benchmark::kMillisecond);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  int status = 0;
  const auto& a = world.sums["ours"];
  const auto& b = world.sums["sqlite"];
  std::printf("rows %zu, pairs listed %.0f, shipped under way %.0f\n", count, a.empty() ? 0 : a[0],
              a.empty() ? 0 : a[6 + 2]);
  // The columns are sums of integer quantities, so exact equality is expected. A side that did not
  // run leaves an empty vector, which also counts as a mismatch.
  if (a != b) {
    std::printf("MISMATCH arrival_recap: the column sums differ\n");
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
      if (a[i] != b[i]) std::printf("  column %zu: %.0f against %.0f\n", i, a[i], b[i]);
    status = 1;
  }
  reporter.printRatio("arrival_recap");
  sqlite3_close(world.sql);
  fs::remove_all(world.dir);
  // The exit status is 1 when the two sides disagree, and 0 otherwise.
  return status;
}
