// A data directory with every table the stock cards read, filled with a small
// ledger: an opening balance before the period, transfers out and in, a
// delivery note to a customer, a return, an excluded document kind, a
// cancelled row, two warehouses, drafted and imaginary notes. Report files go
// to a private report directory; the console is headless.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/dates.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "base/runstate.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "base/value.h"

namespace bjadi::reports::test {

using Row = std::vector<std::pair<std::string, base::Value>>;

// Test base that builds a fresh data directory for each test. SetUp creates the catalogue tables
// empty, points the store at them, fixes today and the run state, switches to the headless console
// and fills the ledger last. TearDown closes every table before deleting the directory. Tests
// reach the files through dir and queue keystrokes through keys.
class CardData : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bjadi-card-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so the buffer must be writable, and dir is read back
    // from tmpl only once the call has succeeded.
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir = tmpl;
    std::filesystem::create_directories(dir / "tmplap");
    ::setenv("BJADI_REPORT_DIR", (dir / "tmplap").c_str(), 1);
    ::setenv("BJADI_OPENER", "true", 1);
    // Each name is looked up and dereferenced without a check, so every name listed here must be
    // in the catalogue.
    for (const char* t : {"MASTBRJ", "SETUP", "STOCK", "KSTOCK", "INVOICE", "DFT_SJ1", "DFT_SJ2", "IMGNR_1",
                          "IMGNR_2", "RELASI", "REALHIS", "GENERAL", "STOCKKP", "STOCKIP"})
      store::createCatalogueTable(dir, *store::findTable(t));
    store::db().closeAll();
    store::db().setStartDirectory(dir);
    // Today is fixed inside the May 2026 period that most ledger rows fall in.
    base::setToday({2026, 5, 12});
    auto& s = base::state();
    s.PERWAKILAN = s.MCAB = " ";
    s.PROGKODE = s.MKODEP = "GL";
    s.STLEVEL = s.MLEVEL = "2";
    keys = &console::useHeadless();
    fill();
  }
  void TearDown() override {
    store::db().closeAll();
    // Clearing today keeps the fixed date from carrying over to a later test.
    base::setToday({});
    ::unsetenv("BJADI_OPENER");
    std::error_code ec;
    // The error_code overload makes a failed removal silent instead of throwing from TearDown.
    std::filesystem::remove_all(dir, ec);
  }

  // Appends a row to a table with all its catalogue indexes kept current.
  void add(const std::string& table, const Row& row) {
    const store::TableDef* def = store::findTable(table);
    // A table missing from the catalogue fails the test and returns from add without appending
    // anything.
    ASSERT_NE(def, nullptr) << table;
    dbf::Session s;
    s.use(store::fileInDir(dir, def->name, ".dbf").string(), false, "t");
    dbf::Area& a = s.select("t");
    // Every catalogue index is attached before the append, so the new row's keys reach each .ntx
    // file and later seeks find it.
    for (const auto& ix : def->indexes) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
    ASSERT_TRUE(a.append());
    // std::visit replaces each field with the alternative the Value holds, in row order, so a
    // field named twice keeps its last value.
    for (const auto& [field, value] : row) std::visit([&](const auto& v) { a.replace(field, v); }, value);
    a.unlock();
    // The record lock and the files are released here, so the next add can open the same table
    // again.
    s.closeAll();
  }
  static std::string S(const char* t) { return t; }
  void ledger(const std::string& table, const std::string& kode, const std::string& gudang, Date tanggal,
              const std::string& form, const std::string& invoice, double masuk, double keluar, Row extra = {}) {
    // Every ledger row defaults to KTR "MUTASI GUDANG" and HARGA 1000; fields in extra come later
    // and override these.
    Row row = {{"KODE", kode},    {"GUDANG", gudang},   {"TANGGAL", tanggal}, {"FORM", form},
               {"INVOICE", invoice}, {"MASUK", masuk}, {"KELUAR", keluar},   {"KTR", S("MUTASI GUDANG")},
               {"HARGA", 1000.0}};
    row.insert(row.end(), extra.begin(), extra.end());
    add(table, row);
  }

  // The STOCK and MASTBRJ balances agree with the ledger when the cancelled rows and every PROD-
  // row are left out: A001 at G1 is 100 - 30 - 12 + 6 = 64, plus 30 at G2 gives its 94, and A003
  // is its single PROD+ of 10.
  void fill() {
    add("SETUP", {{"SETUP", S("PROD-")}, {"KET", S("tidak dihitung")}});
    add("MASTBRJ", {{"KODE", S("A001")}, {"NAMA", S("SABUN MANDI")}, {"DOS", 12.0}, {"JUMLAH", 94.0}});
    add("MASTBRJ", {{"KODE", S("A002")}, {"NAMA", S("SABUN CUCI")}, {"DOS", 10.0}, {"JUMLAH", 24.0}});
    add("MASTBRJ", {{"KODE", S("A003")}, {"NAMA", S("SAMPO")}, {"DOS", 6.0}, {"JUMLAH", 10.0}});
    add("RELASI", {{"RELASI", S("R01")}, {"NAMA", S("TOKO MAJU JAYA SENTOSA ABADI")}});
    const Row batal = {{"BATAL", true}};
    ledger("KSTOCK", "A001", "G1", {2026, 4, 20}, "SALDO", "AWAL", 100, 0);
    ledger("KSTOCK", "A001", "G1", {2026, 4, 25}, "MTSAG", "M0001", 0, 10, batal);
    ledger("KSTOCK", "A001", "G1", {2026, 4, 26}, "PROD-", "X1", 50, 0);
    ledger("KSTOCK", "A001", "G1", {2026, 5, 2}, "MTSAG", "M0002", 0, 30);
    ledger("KSTOCK", "A001", "G2", {2026, 5, 2}, "MTSGD", "M0002", 30, 0);
    ledger("KSTOCK", "A001", "G1", {2026, 5, 3}, "JUAL+", "SJ001", 0, 12, {{"RELASI", S("R01")}});
    ledger("KSTOCK", "A001", "G1", {2026, 5, 4}, "PROD-", "X2", 99, 0);
    ledger("KSTOCK", "A001", "G1", {2026, 5, 5}, "MTSAG", "M0003", 0, 5, batal);
    ledger("KSTOCK", "A001", "G1", {2026, 5, 6}, "JUAL-", "RT001", 6, 0, {{"RELASI", S("R01")}, {"I_PCS", 6.0}});
    // The LHP001 receipt is the number that the INVOICE and REALHIS rows below refer to.
    ledger("KSTOCK", "A003", "G1", {2026, 5, 4}, "PROD+", "LHP001", 10, 0,
           {{"AUDIT", Date{2026, 5, 6}}, {"OPERATOR", S("OP9")}, {"I_BOX", 1.0}, {"I_PCS", 4.0}});
    add("INVOICE", {{"FORM", S("PROD+")}, {"INVOICE", S("LHP001")}, {"PAJAK", S("FP-1")}, {"NOMOR_ID", S("ID-9")}});
    add("INVOICE", {{"FORM", S("MTSAG")}, {"INVOICE", S("M0002")}, {"KTR1", S("KE G2")}, {"KTR2", S("SUPIR A")}});
    add("REALHIS", {{"FORM", S("LHP")}, {"NO_FORM", S("LHP001")}, {"TGL_FORM", Date{2026, 5, 3}}});
    add("STOCK", {{"KODE", S("A001")}, {"GUDANG", S("G1")}, {"JUMLAH", 64.0}});
    add("STOCK", {{"KODE", S("A001")}, {"GUDANG", S("G2")}, {"JUMLAH", 30.0}});
    add("STOCK", {{"KODE", S("A002")}, {"GUDANG", S("G1")}, {"JUMLAH", 24.0}});
    add("STOCK", {{"KODE", S("A003")}, {"GUDANG", S("G1")}, {"JUMLAH", 10.0}});
    // SJ900 is a drafted note with a relation; SJ901 has CETAK set and no relation.
    add("DFT_SJ1", {{"INVOICE", S("SJ900")}, {"TANGGAL", Date{2026, 5, 7}}, {"RELASI", S("R01")}});
    add("DFT_SJ2", {{"INVOICE", S("SJ900")}, {"KODE", S("A001")}, {"GUDANG", S("G1")}, {"KELUAR", 4.0},
                    {"HARGA", 1000.0}});
    add("DFT_SJ1", {{"INVOICE", S("SJ901")}, {"TANGGAL", Date{2026, 5, 8}}, {"CETAK", true}});
    add("DFT_SJ2", {{"INVOICE", S("SJ901")}, {"KODE", S("A001")}, {"GUDANG", S("G1")}, {"KELUAR", 7.0}});
    add("IMGNR_1", {{"NOMOR", S("IM01")}, {"TANGGAL", Date{2026, 5, 9}}, {"NOTES", S("CONTOH IMAJINER")}});
    add("IMGNR_2", {{"NOMOR", S("IM01")}, {"KODE", S("A001")}, {"GUDANG", S("G2")}, {"QTY", 3.0}});
  }

  // Keys that send the report in the output choice to a text file KARTU.txt.
  void saveAsText() {
    // Three moves right pick the fourth output choice, then the file name, the target directory
    // and a 'y' at the last prompt.
    keys->type({key::RIGHT, key::RIGHT, key::RIGHT, key::ENTER});
    keys->typeText("KARTU");
    keys->type(key::ENTER);
    keys->typeText((dir / "out").string());
    keys->type({key::ENTER, 'y'});
  }
  // The text file written by saveAsText, one entry per line.
  std::vector<std::string> savedLines() {
    std::ifstream in(dir / "out" / "KARTU.txt", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> lines;
    std::string text = ss.str(), line;
    // The text is split on CRLF only, so a lone LF stays inside its line. "a\r\nb\r\n" gives "a"
    // and "b" with no empty last entry, and a missing file gives no lines.
    for (size_t at = 0; at < text.size();) {
      size_t next = text.find("\r\n", at);
      if (next == std::string::npos) next = text.size();
      lines.push_back(text.substr(at, next - at));
      at = next + 2;
    }
    return lines;
  }

  std::filesystem::path dir;
  console::Headless* keys = nullptr;
};

// The line that begins with `start` (empty when none).
inline std::string lineStarting(const std::vector<std::string>& lines, const std::string& start, int nth = 1) {
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0 && --nth == 0) return l;
  return {};
}

}  // namespace bjadi::reports::test
