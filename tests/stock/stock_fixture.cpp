/*
 * Builds a throwaway data directory for the stock tests and gives them ways to seed it, open it
 * and read it back. The root holds SETUP, MASTBRJ and EXPED7, and a period folder "2026-01" holds
 * STOCK, KSTOCK and INVOICE. Seeding and every read-back use a private session of their own, so
 * they never move or filter the shared store::db() session the code under test works in.
 * openWorkAreas opens that shared session the way the program's writers do. outLine, inLine and
 * transfer build the documents the tests save.
 */
#include "stock_fixture.h"

#include <stdlib.h>

#include <stdexcept>

#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace fs = std::filesystem;

namespace bjadi::test {

namespace {

// Character fields come back padded to their width, so "A100  " has to become "A100" before it is
// compared.
std::string rtrim(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Opens a catalogued table in a private session with every index attached.
dbf::Area& openWithIndexes(dbf::Session& s, const fs::path& dir, const std::string& table) {
  // Throws for a name the catalogue does not know, before any file is touched.
  const store::TableDef* def = store::findTable(table);
  if (!def) throw std::runtime_error("unknown table " + table);
  s.use(store::fileInDir(dir, def->name, ".dbf").string(), false, def->name);
  dbf::Area& area = s.select(def->name);
  // Every index is attached, so appends made through this area keep the .ntx files in step with
  // the table.
  for (const auto& ix : def->indexes) area.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  return area;
}

// Attaches the table's indexes, the one with `firstKey` first.
void attachWritersOrder(dbf::Area& area, const store::TableDef& def, const std::string& firstKey) {
  // Makes the index keyed by firstKey the area's first index, then attaches the rest in catalogue
  // order; only the bare file name is passed, not a path in a directory.
  for (const auto& ix : def.indexes)
    if (ix.key == firstKey) area.attachIndex(ix.file);
  for (const auto& ix : def.indexes)
    if (ix.key != firstKey) area.attachIndex(ix.file);
}

}  // namespace

StockData::StockData() {
  std::string tmpl = (fs::temp_directory_path() / "bjadi-stock-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place and creates the directory, so the unique name is read
  // back from tmpl.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  root_ = tmpl;
  period_ = root_ / "2026-01";
  fs::create_directories(period_);
  for (const char* t : {"SETUP", "MASTBRJ", "EXPED7"}) createRootTable(t);
  for (const char* t : {"STOCK", "KSTOCK", "INVOICE"}) createPeriodTable(t);
}

StockData::~StockData() {
  // The shared session is closed first so no table is still open when the directory is removed;
  // the error_code form keeps the destructor from throwing.
  store::db().closeAll();
  std::error_code ec;
  fs::remove_all(root_, ec);
}

void StockData::createRootTable(const std::string& name) { store::createCatalogueTable(root_, *store::findTable(name)); }
void StockData::createPeriodTable(const std::string& name) {
  store::createCatalogueTable(period_, *store::findTable(name));
}

void StockData::append(const fs::path& dir, const std::string& table, const store::FieldList& fields,
                       bool deleted) {
  dbf::Session s;
  dbf::Area& area = openWithIndexes(s, dir, table);
  // Tries append again until it reports success.
  while (!area.append()) {
  }
  store::writeFields(area, fields);
  if (deleted) area.markDeleted();
  area.unlock();
  s.closeAll();
}

void StockData::addItem(const std::string& kode, double jumlah, const std::string& nama) {
  append(root_, "MASTBRJ", {{"KODE", kode}, {"NAMA", nama}, {"JUMLAH", jumlah}, {"DOS", 12.0}, {"PAK", 6.0}});
}

void StockData::addBalance(const std::string& gudang, const std::string& kode, double jumlah) {
  append(period_, "STOCK", {{"KODE", kode}, {"GUDANG", gudang}, {"JUMLAH", jumlah}});
}

void StockData::addOpeningStock(const std::string& gudang, const std::string& kode, double jumlah) {
  addItem(kode, jumlah);
  addBalance(gudang, kode, jumlah);
  // Besides the item total and the balance, a SALDO/AWAL ledger row records the same pieces coming
  // in, so balance, total and ledger agree from the start.
  append(period_, "KSTOCK",
         {{"FORM", std::string("SALDO")}, {"INVOICE", std::string("AWAL")}, {"KODE", kode}, {"GUDANG", gudang},
          {"TANGGAL", Date{2026, 1, 1}}, {"MASUK", jumlah}});
}

void StockData::addSetupRow(const std::string& key, const std::string& ket) {
  append(root_, "SETUP", {{"SETUP", key}, {"KET", ket}});
}

void StockData::openWorkAreas() {
  dbf::Session& db = store::db();
  // Closing everything first lets each test, and each child process, call this again and start
  // fresh.
  db.closeAll();
  db.setDeletedFilter(true);
  db.setStartDirectory(root_);
  db.setSearchPath({root_, period_});
  struct Open {
    const char* table;
    const char* alias;
    const char* firstKey;
  };
  // The aliases ("Stock", "Kartu", "Invoice") are the names the tests later select; each table's
  // first index is the one keyed by firstKey.
  for (const Open& o : {Open{"MASTBRJ", "MASTBRJ", "KODE"}, Open{"SETUP", "SETUP", "SETUP"},
                        Open{"EXPED7", "EXPED7", "INVOICE+KODE"}, Open{"STOCK", "Stock", "GUDANG+KODE"},
                        Open{"KSTOCK", "Kartu", "FORM+INVOICE"}, Open{"INVOICE", "Invoice", "FORM+INVOICE"}}) {
    if (!store::BUKAFILE(o.table, false, 5, o.alias)) throw std::runtime_error("cannot open " + std::string(o.table));
    attachWritersOrder(db.current(), *store::findTable(o.table), o.firstKey);
  }
}

void StockData::closeWorkAreas() { store::db().closeAll(); }

std::optional<double> StockData::balance(const std::string& gudang, const std::string& kode) const {
  dbf::Session s;
  s.setDeletedFilter(true);
  dbf::Area& area = openWithIndexes(s, period_, "STOCK");
  std::optional<double> found;
  // Adds up every live matching record and gives nullopt when there is none, e.g. two records of 3
  // and 4 read as 7.
  for (area.goTop(); !area.eof(); area.skip(1))
    if (rtrim(area.str("KODE")) == kode && rtrim(area.str("GUDANG")) == gudang)
      found = found.value_or(0) + area.num("JUMLAH");
  return found;
}

int StockData::balanceRecords(const std::string& gudang, const std::string& kode) const {
  dbf::Session s;
  dbf::Area& area = openWithIndexes(s, period_, "STOCK");
  int n = 0;
  // Counts matching records instead of summing them, so a doubled balance record shows as 2.
  for (area.goTop(); !area.eof(); area.skip(1))
    if (rtrim(area.str("KODE")) == kode && rtrim(area.str("GUDANG")) == gudang) ++n;
  return n;
}

std::optional<double> StockData::itemTotal(const std::string& kode) const {
  dbf::Session s;
  dbf::Area& area = openWithIndexes(s, root_, "MASTBRJ");
  // Returns the first matching record only.
  for (area.goTop(); !area.eof(); area.skip(1))
    if (rtrim(area.str("KODE")) == kode) return area.num("JUMLAH");
  return std::nullopt;
}

std::vector<LedgerRow> StockData::ledger(const std::string& form, const std::string& invoice) const {
  dbf::Session s;
  // Deleted rows are wanted here, so the filter is off, and the walk goes by record number, giving
  // the rows in physical order with their deleted mark; URUTAN is kept untrimmed, e.g. "  1".
  s.setDeletedFilter(false);
  dbf::Area& area = openWithIndexes(s, period_, "KSTOCK");
  std::vector<LedgerRow> rows;
  for (area.go(1); !area.eof(); area.go(area.recno() + 1))
    if (rtrim(area.str("FORM")) == form && rtrim(area.str("INVOICE")) == invoice)
      rows.push_back({area.recno(), area.deleted(), rtrim(area.str("KODE")), rtrim(area.str("GUDANG")),
                      area.str("URUTAN"), area.num("MASUK"), area.num("KELUAR")});
  return rows;
}

int StockData::headerRecords(const std::string& form, const std::string& invoice) const {
  dbf::Session s;
  dbf::Area& area = openWithIndexes(s, period_, "INVOICE");
  int n = 0;
  for (area.goTop(); !area.eof(); area.skip(1))
    if (rtrim(area.str("FORM")) == form && rtrim(area.str("INVOICE")) == invoice) ++n;
  return n;
}

store::MovementLine outLine(const std::string& kode, double pieces, const std::string& gudang) {
  store::MovementLine line;
  line.kode = kode;
  line.gudang = gudang;
  line.keluar = pieces;
  // Each line carries the same extra fields: no boxes or packs and a price of 1500.
  line.fields = {{"I_BOX", 0.0}, {"I_PAK", 0.0}, {"HARGA", 1500.0}};
  return line;
}

store::MovementLine inLine(const std::string& kode, double pieces, const std::string& gudang) {
  // An incoming line is an outgoing one with nothing out and the pieces moved to masuk.
  store::MovementLine line = outLine(kode, 0, gudang);
  line.masuk = pieces;
  return line;
}

store::MovementDocument transfer(const std::string& invoice, std::vector<store::MovementLine> lines, bool outgoing) {
  store::MovementDocument doc;
  // Outgoing transfers are MTSAG and have their availability checked; incoming ones are MTSGD and
  // are not checked.
  doc.form = outgoing ? "MTSAG" : "MTSGD";
  doc.invoice = invoice;
  doc.header = {{"TANGGAL", Date{2026, 1, 15}}, {"GUDANG", std::string("G01")}, {"OP", std::string("M-")}};
  doc.newHeaderFields = {{"AUDIT", Date{2026, 1, 15}}};
  doc.rowFields = {{"TANGGAL", Date{2026, 1, 15}}, {"KDCB", std::string("PST001")},
                   {"OP", std::string(outgoing ? "M-" : "M+")}, {"KTR", std::string("MUTASI GUDANG")},
                   {"CODE_ID", std::string("0")}, {"OPERATOR", std::string("1234")}};
  doc.lines = std::move(lines);
  // Always adds a blank last line, so a save must leave an empty entry row out.
  doc.lines.push_back(store::MovementLine{});  // the grid's entry row
  doc.checkAvailability = outgoing;
  return doc;
}

}  // namespace bjadi::test
