// A data directory with the tables of the transfer screens (unsuffixed set),
// a few items with stock in two warehouses, the branch counter row and a
// negative-stock exemption, and the headless console with an operator who
// may run the transfer screens.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/dates.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::movements::test {

using Row = std::vector<std::pair<std::string, base::Value>>;

// The headless console for screen tests: a script that runs dry ends the
// screen under test with an exception carrying what the screen showed,
// instead of leaving it waiting for keys that never come.
class ScriptedKeys : public console::Headless {
 public:
  int readKey(double seconds) override {
    if (pending() > 0) {
      idle_ = 0;
      return Headless::readKey(seconds);
    }
    if (seconds == 0 || ++idle_ > 50)
      throw std::runtime_error("key script ran dry; screen:\n" + console::screen().text());
    return key::NONE;
  }
 private:
  int idle_ = 0;
};

class TransferData : public ::testing::Test {
 protected:
  static constexpr const char* kTables[] = {"MASTBRJ", "SETUP", "STOCK", "KSTOCK", "INVOICE"};

  void SetUp() override {
    char tmpl[] = "/tmp/bjadi-moves-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    for (const char* t : kTables) store::createCatalogueTable(dir, *store::findTable(t));
    store::db().closeAll();
    store::db().setStartDirectory(dir);
    base::setToday({2026, 5, 12});
    auto& s = base::state();
    s.PERWAKILAN = s.MCAB = " ";
    s.PROGKODE = s.MKODEP = "G r";
    s.STLEVEL = s.MLEVEL = "4";
    s.NOMORNIK = s.MNIK = "OP001     ";
    s.ZKODEGUDANG = "";
    s.ZTGLBATAS = {2026, 5, 12};
    ui::setMessageLookup([](std::string_view key) {
      return key == "SALAH9" ? std::string("Data belum disimpan, batal (Y/T) ?") : std::string();
    });
    console::useHeadless();
    console::screen().setBackend(&script);
    keys = &script;
    add("SETUP", {{"SETUP", std::string("CABANG")}, {"KET", std::string("MTS-P") + std::string(24, ' ') + "41"}});
    add("SETUP", {{"SETUP", std::string("ZZ")}, {"KET", std::string("boleh minus")}});
    item("A001", "SABUN MANDI", 12, 6, 1000);
    item("A002", "SABUN CUCI", 10, 5, 2000);
    item("ZZ01", "CONTOH", 1, 1, 500);
    opening("A001", "G1", 100);
    opening("A002", "G1", 50);
    opening("A001", "G2", 20);
    opening("ZZ01", "G1", 3);
  }
  void TearDown() override {
    store::db().closeAll();
    console::useHeadless();
    base::setToday({});
    std::filesystem::remove_all(dir);
  }

  // Appends a row to a table with all its catalogue indexes attached.
  void add(const std::string& table, const Row& row) {
    const store::TableDef* def = store::findTable(table);
    ASSERT_TRUE(store::BUKAFILE(table, false, 5, "fixture"));
    dbf::Area& a = store::db().current();
    for (const auto& ix : def->indexes) a.attachIndex(ix.file);
    store::APP_REC();
    for (const auto& [field, value] : row) std::visit([&](const auto& v) { a.replace(field, v); }, value);
    a.unlock();
    store::db().close("fixture");
  }
  void item(const std::string& code, const std::string& name, double dos, double pak, double price) {
    add("MASTBRJ", {{"KODE", code}, {"NAMA", name}, {"DOS", dos}, {"PAK", pak}, {"HARGA4", price}});
  }
  // An opening balance: the ledger row, the balance and the item total.
  void opening(const std::string& code, const std::string& wh, double qty) {
    add("KSTOCK", {{"FORM", std::string("SALDO")}, {"INVOICE", std::string("AWAL")}, {"KODE", code},
                   {"GUDANG", wh}, {"TANGGAL", Date{2026, 5, 1}}, {"MASUK", qty}, {"OP", std::string("SA")}});
    add("STOCK", {{"KODE", code}, {"GUDANG", wh}, {"JUMLAH", qty}});
    adjustItemTotal(code, qty);
  }
  void adjustItemTotal(const std::string& code, double delta) {
    ASSERT_TRUE(store::BUKAFILE("MASTBRJ", false, 5, "fixture"));
    dbf::Area& a = store::db().current();
    for (const auto& ix : store::findTable("MASTBRJ")->indexes) a.attachIndex(ix.file);
    ASSERT_TRUE(a.seek(base::upper(code)));
    store::LOCK_REC();
    a.replace("JUMLAH", a.num("JUMLAH") + delta);
    a.unlock();
    store::db().close("fixture");
  }

  // Every live record of a table, read with `read` in natural order.
  template <class F>
  void eachRecord(const std::string& table, F read) {
    ASSERT_TRUE(store::BUKAFILE(table, false, 5, "peek"));
    dbf::Area& a = store::db().current();
    for (a.goTop(); !a.eof(); a.skip()) read(a);
    store::db().close("peek");
  }
  double balance(const std::string& code, const std::string& wh) {
    double q = 0;
    eachRecord("STOCK", [&](dbf::Area& a) {
      if (base::trim(a.str("KODE")) == code && base::trim(a.str("GUDANG")) == wh) q += a.num("JUMLAH");
    });
    return q;
  }
  double itemTotal(const std::string& code) {
    double q = 0;
    eachRecord("MASTBRJ", [&](dbf::Area& a) {
      if (base::trim(a.str("KODE")) == code) q = a.num("JUMLAH");
    });
    return q;
  }
  struct LedgerRow {
    std::string form, invoice, kode, gudang, urutan, op;
    double masuk, keluar;
    bool deleted;
  };
  // The ledger rows of a form, deleted ones included, in natural order.
  std::vector<LedgerRow> ledger(const std::string& form) {
    std::vector<LedgerRow> rows;
    store::db().setDeletedFilter(false);
    eachRecord("KSTOCK", [&](dbf::Area& a) {
      if (base::trim(a.str("FORM")) != form) return;
      rows.push_back({base::trim(a.str("FORM")), base::trim(a.str("INVOICE")), base::trim(a.str("KODE")),
                      base::trim(a.str("GUDANG")), a.str("URUTAN"), base::trim(a.str("OP")), a.num("MASUK"),
                      a.num("KELUAR"), a.deleted()});
    });
    store::db().setDeletedFilter(true);
    return rows;
  }
  std::string setupKet(const std::string& key) {
    std::string ket;
    eachRecord("SETUP", [&](dbf::Area& a) {
      if (base::trim(a.str("SETUP")) == key) ket = a.str("KET");
    });
    return ket;
  }

  // Scripted keys.
  void type(const std::string& text) { keys->typeText(text); }
  void press(std::initializer_list<int> codes) { keys->type(codes); }
  // The outgoing transfer's header form: number (empty = new), date as
  // proposed, the warehouses.
  void header(const std::string& number, const std::string& from = "G1", const std::string& to = "G2") {
    if (!number.empty()) type(number);
    press({key::ENTER, key::ENTER});
    type(from);
    press({key::ENTER});
    type(to);
    press({key::ENTER});
  }
  // One line typed in the grid: the code, Enter past the name, the boxes
  // and packs typed (the quantity follows from them), then Enter to edit the
  // quantity and Enter to leave it, which completes the line.
  void line(const std::string& code, int boxes, int packs = 0) {
    type(code);
    press({key::ENTER, key::ENTER});
    type(std::to_string(boxes));
    press({key::ENTER});
    type(std::to_string(packs));
    press({key::ENTER, key::ENTER, key::ENTER});
  }
  void save() { press({key::F10, 'Y', key::ENTER}); }
  void leave() { press({key::ESC}); }

  std::filesystem::path dir;
  ScriptedKeys script;
  console::Headless* keys = nullptr;
};

}  // namespace bjadi::movements::test
