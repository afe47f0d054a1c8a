// The reference store: the same ledger in SQLite.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "ledger_rows.h"

namespace bjadi::bench {

class SqliteLedger {
 public:
  explicit SqliteLedger(const std::string& path);
  ~SqliteLedger();
  SqliteLedger(const SqliteLedger&) = delete;
  SqliteLedger& operator=(const SqliteLedger&) = delete;

  void load(const std::vector<LedgerRow>& rows);  // one transaction, no indexes yet
  void buildIndexes();
  // The first row of item + warehouse + date; returns its MASUK (or -1).
  int64_t seek(const std::string& kode, const std::string& gudang, const std::string& tanggal);
  // Every row of one item in date order; returns the sum of MASUK.
  int64_t readItem(const std::string& kode);
  // One statement (one implicit transaction) per row, as our appends.
  void append(const LedgerRow& row);

 private:
  void exec(const char* sql);
  sqlite3_stmt* prepare(const char* sql);
  void bindRow(const LedgerRow& row);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* seek_ = nullptr;
  sqlite3_stmt* item_ = nullptr;
};

}  // namespace bjadi::bench
