/*
 * Keeps the ledger as a kstock table in one SQLite file, the reference the ledger benchmarks
 * measure our tables against. The constructor recreates the table empty and prepares the insert;
 * load puts a whole batch in under one transaction, while append sends a single row through the
 * same bindRow with no transaction of its own, so SQLite wraps each row in one. buildIndexes
 * creates the six indexes and only then prepares the seek and item queries, so seek and readItem
 * need it to have run first.
 */
#include "sqlite_ledger.h"

#include <stdexcept>

namespace bjadi::bench {

SqliteLedger::SqliteLedger(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("sqlite open " + path);
  // Our writes reach the file at once but are never fsync'ed: WAL with
  // synchronous=OFF is SQLite's equivalent.
  exec("PRAGMA journal_mode=WAL");
  exec("PRAGMA synchronous=OFF");
  // Dropping the table first means an existing file at path starts empty.
  exec("DROP TABLE IF EXISTS kstock");
  exec("CREATE TABLE kstock (form TEXT, invoice TEXT, urutan TEXT, kode TEXT, gudang TEXT, tanggal TEXT, "
       "kdcb TEXT, masuk INTEGER, keluar INTEGER, harga REAL, nota TEXT, op TEXT, ktr TEXT, operator TEXT)");
  insert_ = prepare(
      "INSERT INTO kstock (form, invoice, urutan, kode, gudang, tanggal, kdcb, masuk, keluar, harga, nota, op, "
      "ktr, operator) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
}

SqliteLedger::~SqliteLedger() {
  for (auto* s : {insert_, seek_, item_}) sqlite3_finalize(s);
  sqlite3_close(db_);
}

void SqliteLedger::exec(const char* sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error(std::string(sql) + ": " + msg);
  }
}

sqlite3_stmt* SqliteLedger::prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  return s;
}

// Resets before binding so the one insert statement can run again after the previous row; the bind
// order follows the insert's column list, and a step that does not finish throws SQLite's message.
void SqliteLedger::bindRow(const LedgerRow& r) {
  sqlite3_reset(insert_);
  int i = 1;
  for (const std::string* t : {&r.form, &r.invoice, &r.urutan, &r.kode, &r.gudang, &r.tanggal, &r.kdcb})
    sqlite3_bind_text(insert_, i++, t->c_str(), int(t->size()), SQLITE_STATIC);
  sqlite3_bind_int64(insert_, i++, r.masuk);
  sqlite3_bind_int64(insert_, i++, r.keluar);
  sqlite3_bind_double(insert_, i++, r.harga);
  for (const std::string* t : {&r.nota, &r.op, &r.ktr, &r.operatorNik})
    sqlite3_bind_text(insert_, i++, t->c_str(), int(t->size()), SQLITE_STATIC);
  if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
}

void SqliteLedger::load(const std::vector<LedgerRow>& rows) {
  exec("BEGIN");
  for (const auto& r : rows) bindRow(r);
  exec("COMMIT");
}

// The six orders of the ledger's index files.
void SqliteLedger::buildIndexes() {
  exec("CREATE INDEX kstock1 ON kstock (kode, gudang, tanggal)");
  exec("CREATE INDEX kstock2 ON kstock (form, invoice)");
  exec("CREATE INDEX kstock3 ON kstock (form, invoice, urutan)");
  exec("CREATE INDEX kstock4 ON kstock (form, invoice, kode)");
  exec("CREATE INDEX kstock5 ON kstock (form, nota, urutan)");
  exec("CREATE INDEX kstock6 ON kstock (kode, tanggal)");
  // INDEXED BY makes SQLite use the named index, which exists only from here on; ordering by rowid
  // picks the earliest inserted row among equal keys.
  seek_ = prepare(
      "SELECT masuk FROM kstock INDEXED BY kstock1 WHERE kode = ?1 AND gudang = ?2 AND tanggal = ?3 "
      "ORDER BY kode, gudang, tanggal, rowid LIMIT 1");
  item_ = prepare("SELECT masuk FROM kstock INDEXED BY kstock6 WHERE kode = ?1 ORDER BY kode, tanggal, rowid");
}

int64_t SqliteLedger::seek(const std::string& kode, const std::string& gudang, const std::string& tanggal) {
  sqlite3_reset(seek_);
  sqlite3_bind_text(seek_, 1, kode.c_str(), int(kode.size()), SQLITE_STATIC);
  sqlite3_bind_text(seek_, 2, gudang.c_str(), int(gudang.size()), SQLITE_STATIC);
  sqlite3_bind_text(seek_, 3, tanggal.c_str(), int(tanggal.size()), SQLITE_STATIC);
  // No matching row gives -1.
  return sqlite3_step(seek_) == SQLITE_ROW ? sqlite3_column_int64(seek_, 0) : -1;
}

// Sums MASUK over the item's rows in every warehouse, walking the item + date index.
int64_t SqliteLedger::readItem(const std::string& kode) {
  sqlite3_reset(item_);
  sqlite3_bind_text(item_, 1, kode.c_str(), int(kode.size()), SQLITE_STATIC);
  int64_t sum = 0;
  while (sqlite3_step(item_) == SQLITE_ROW) sum += sqlite3_column_int64(item_, 0);
  return sum;
}

void SqliteLedger::append(const LedgerRow& row) { bindRow(row); }

}  // namespace bjadi::bench
