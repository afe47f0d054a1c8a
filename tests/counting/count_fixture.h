// A data directory with every table the counting routines read (unsuffixed
// set), items, opening stock, tags, drafts, and helpers that open the
// tables of one counting use and read results back from the files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "base/dates.h"
#include "counting/count_tables.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/stock.h"
#include "store/table_files.h"
#include "base/value.h"

namespace bjadi::counting::test {

using Row = std::vector<std::pair<std::string, base::Value>>;

// Every test counts on this date; tags default to it, and the adjustment invoice tested elsewhere
// is STOP followed by it as yyyymmdd.
inline const Date kCountDate{2026, 5, 20};

class CountData : public ::testing::Test {
 protected:
  // Each test gets a fresh temporary directory holding every table listed here. Today is fixed at
  // 2026-05-25, and one product group, BSK, is added for item() to use.
  void SetUp() override {
    char tmpl[] = "/tmp/bjadi-count-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    for (const char* t : {"MASTBRJ", "SETUP", "GOLONG", "STOCK", "KSTOCK", "INVOICE", "TAG_O", "STO_OP", "DFT_SJ1",
                          "DFT_SJ2", "IMGNR_1", "IMGNR_2"})
      store::createCatalogueTable(dir, *store::findTable(t));
    // All areas are closed before the store is pointed at the new directory.
    store::db().closeAll();
    store::db().setStartDirectory(dir);
    base::setToday({2026, 5, 25});
    add("SETUP", {{"SETUP", std::string("CABANG")}, {"KET", std::string("PST01")}});
    add("GOLONG", {{"KODE", std::string("BSK")}, {"NAMA", std::string("BISKUIT")}, {"URUTAN", std::string("1")}});
  }
  // Today is reset to an empty date and the directory is deleted, so the next test starts with no
  // data.
  void TearDown() override {
    store::db().closeAll();
    base::setToday({});
    std::filesystem::remove_all(dir);
  }

  // Adds one record through the store: it opens the table under the name "fixture", attaches each
  // catalogue index so the new record is indexed too, sets each field from whichever type its
  // Value holds, and closes only that name. A failed open returns from add alone, and the caller
  // goes on.
  void add(const std::string& table, const Row& row) {
    ASSERT_TRUE(store::BUKAFILE(table, false, 5, "fixture"));
    dbf::Area& a = store::db().current();
    for (const auto& ix : store::findTable(table)->indexes) a.attachIndex(ix.file);
    store::APP_REC();
    for (const auto& [field, value] : row) std::visit([&](const auto& v) { a.replace(field, v); }, value);
    a.unlock();
    store::db().close("fixture");
  }
  void item(const std::string& kode, double dos = 12, double harga4 = 1000) {
    add("MASTBRJ", {{"KODE", kode}, {"NAMA", "BARANG " + kode}, {"GOLONGAN", std::string("BSK")}, {"DOS", dos},
                    {"PAK", 6.0}, {"HARGA4", harga4}});
  }
  // A ledger row and its effect on the balance and the item total, as a
  // movement writes them.
  void movement(const std::string& kode, const std::string& gudang, const Date& date, double masuk,
                const std::string& form = "SALDO") {
    // A positive quantity goes to MASUK and a negative one to KELUAR as its absolute value, so -3
    // writes KELUAR 3.
    add("KSTOCK", {{"FORM", form}, {"INVOICE", std::string("X") + date.dtos()}, {"KODE", kode}, {"GUDANG", gudang},
                   {"TANGGAL", date}, {"MASUK", masuk > 0 ? masuk : 0.0}, {"KELUAR", masuk < 0 ? -masuk : 0.0},
                   {"OP", std::string("SA")}});
    // The balance changes by the signed quantity: the third argument of UPDATESTOCK is the
    // quantity out and the fourth the quantity in.
    withStockAreas([&] { store::UPDATESTOCK(gudang, kode, 0, masuk); });
  }
  void tag(const std::string& nomor, const std::string& kode, const std::string& gudang, double jumlah,
           const Date& date = kCountDate) {
    add("TAG_O", {{"NOMOR", nomor}, {"KODE", kode}, {"GUDANG", gudang}, {"TANGGAL", date}, {"JUMLAH", jumlah}});
  }
  // An unprinted delivery-note draft line.
  void draft(const std::string& invoice, const std::string& kode, const std::string& gudang, const Date& date,
             double keluar) {
    // The draft writes a header and a line and lowers the balance, but writes no ledger row.
    add("DFT_SJ1", {{"INVOICE", invoice}, {"TANGGAL", date}});
    add("DFT_SJ2", {{"INVOICE", invoice}, {"KODE", kode}, {"GUDANG", gudang}, {"KELUAR", keluar}});
    withStockAreas([&] { store::UPDATESTOCK(gudang, kode, keluar, 0); });
  }

  template <class F>
  void withStockAreas(F f) {
    // Runs f with the adjustment tables open, then closes them all, so later reads and adds open
    // the files afresh.
    ASSERT_TRUE(openCountTables(CountUse::Adjustment, ' '));
    f();
    store::db().closeAll();
  }

  template <class F>
  void eachRecord(const std::string& table, F read) {
    // Reads the file through a separate session, independent of store::db(), and visits every
    // record, deleted ones included.
    dbf::Session s;
    s.use((dir / (table + ".dbf")).string(), false, "peek");
    dbf::Area& a = s.current();
    for (a.goTop(); !a.eof(); a.skip()) read(a);
  }
  double balance(const std::string& kode, const std::string& gudang) {
    double q = 0;
    eachRecord("STOCK", [&](dbf::Area& a) {
      // Sums every matching record after trimming, so a blank warehouse matches "".
      if (base::trim(a.str("KODE")) == kode && base::trim(a.str("GUDANG")) == gudang) q += a.num("JUMLAH");
    });
    return q;
  }
  struct Adjusted {
    std::string kode, gudang, invoice;
    double masuk;
  };
  std::vector<Adjusted> adjustmentRows() {
    std::vector<Adjusted> rows;
    eachRecord("KSTOCK", [&](dbf::Area& a) {
      // Only ledger rows with form STOP, in file order.
      if (base::trim(a.str("FORM")) == "STOP")
        rows.push_back({base::trim(a.str("KODE")), base::trim(a.str("GUDANG")), base::trim(a.str("INVOICE")), a.num("MASUK")});
    });
    return rows;
  }
  int records(const std::string& table) {
    int n = 0;
    // Deleted records are not counted.
    eachRecord(table, [&](dbf::Area& a) { n += a.deleted() ? 0 : 1; });
    return n;
  }

  std::filesystem::path dir;
};

}  // namespace bjadi::counting::test
