// A small installation on disk for the stock tests: root tables (SETUP,
// MASTBRJ, EXPED7, LOGSETUP-less) in a data root, the unsuffixed balance,
// ledger and header tables in one period directory, all made from the
// catalogue. Work areas are opened the way the entry screens open them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/stock/movement_save.h"

namespace bjadi::test {

struct LedgerRow {
  uint32_t recno = 0;
  bool deleted = false;
  std::string kode, gudang, urutan;
  double masuk = 0, keluar = 0;
};

class StockData {
 public:
  StockData();
  ~StockData();
  StockData(const StockData&) = delete;
  StockData& operator=(const StockData&) = delete;

  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& period() const { return period_; }

  // Creates a table of the catalogue in the root (or the period directory).
  void createRootTable(const std::string& name);
  void createPeriodTable(const std::string& name);

  // Appends one record, written in a session of its own.
  void append(const std::filesystem::path& dir, const std::string& table, const store::FieldList& fields,
              bool deleted = false);
  void addItem(const std::string& kode, double jumlah, const std::string& nama = "BARANG");
  void addBalance(const std::string& gudang, const std::string& kode, double jumlah);
  void addSetupRow(const std::string& key, const std::string& ket = "");
  // An item with `jumlah` pieces in one warehouse, as the ledger says too
  // (an opening "SALDO" row).
  void addOpeningStock(const std::string& gudang, const std::string& kode, double jumlah);

  // Opens MASTBRJ, SETUP, EXPED7, "Stock", "Kartu", "Invoice" in store::db()
  // with all their indexes attached, writers' controlling orders first.
  void openWorkAreas();
  void closeWorkAreas();

  // Read back from the files in a fresh session (deleted records included).
  std::optional<double> balance(const std::string& gudang, const std::string& kode) const;
  int balanceRecords(const std::string& gudang, const std::string& kode) const;
  std::optional<double> itemTotal(const std::string& kode) const;
  std::vector<LedgerRow> ledger(const std::string& form, const std::string& invoice) const;
  int headerRecords(const std::string& form, const std::string& invoice) const;

 private:
  std::filesystem::path root_, period_;
};

// An outgoing transfer line ("MTSAG" shape) and an incoming one.
store::MovementLine outLine(const std::string& kode, double pieces, const std::string& gudang = "G01");
store::MovementLine inLine(const std::string& kode, double pieces, const std::string& gudang = "G01");
// A document with the grid's empty entry row at the end.
store::MovementDocument transfer(const std::string& invoice, std::vector<store::MovementLine> lines,
                                 bool outgoing = true);

}  // namespace bjadi::test
