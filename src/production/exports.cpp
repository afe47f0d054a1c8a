/*
 * Builds spreadsheet workbooks from the item master and from the branch stock tables. eachItem
 * walks MASTBRJ in code order over a prefix and hands each record to a callback. masterSheet
 * writes the item fields of items entered within a date range. stockSheet writes each positive
 * balance of an item from every installed branch table, labelled with CABANGNYA. Row 1 holds the
 * headings and the data starts at row 2. branchStockTable and CABANGNYA share the numbering 1 to
 * 14.
 */
#include "production/exports.h"

#include "base/value.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "entry/entry_tables.h"
#include "store/table_files.h"
#include "store/stock/work_area.h"

namespace bjadi::production {

namespace {

// Walks MASTBRJ in code order from the prefix while codes begin with it.
void eachItem(const std::string& prefix, const std::function<void(dbf::Area&)>& item) {
  dbf::Area& master = store::db().select("MASTBRJ");
  store::UseOrder order(master, "KODE");
  // With a prefix, the walk starts only when the seek finds it.
  const bool positioned = prefix.empty() ? (master.goTop(), true) : master.seek(prefix);
  // The untrimmed KODE is tested against the trimmed prefix.
  for (bool ok = positioned; ok && !master.eof() && master.str("KODE").starts_with(prefix); master.skip()) {
    item(master);
    // The callback may select other areas, for example stockSheet selects each stkN, so MASTBRJ is
    // made current again.
    store::db().select("MASTBRJ");
  }
}

// The balance table's file when the installation has it.
bool installed(const std::string& table) {
  // The table counts as installed when its .DBF is in any directory of the session's search path.
  for (const auto& dir : store::db().searchPath())
    if (store::findInDir(dir, table + ".DBF")) return true;
  return false;
}

}  // namespace

sheet::Workbook masterSheet(const std::string& prefix, const Date& from, const Date& to,
                            const std::function<void(const std::string&)>& shown) {
  sheet::Workbook book;
  const char* headings[] = {"KODE", "GOLONGAN", "INDUK", "NAMA", "NAMA2", "SATUAN",
                            "HARGA", "HARGA1", "HARGA2", "HARGA4", "PAK", "DOS"};
  for (int c = 0; c < 12; ++c) book.setText(1, c + 1, headings[c]);
  int row = 1;
  eachItem(base::trim(prefix), [&](dbf::Area& m) {
    const Date input = m.date("TG_INPUT");
    // Items entered outside from–to, both ends included, are left out.
    if (input < from || to < input) return;
    if (shown) shown(m.str("KODE"));
    ++row;
    int c = 0;
    for (const char* f : {"KODE", "GOLONGAN", "INDUK", "NAMA", "NAMA2", "SATUAN"})
      book.setText(row, ++c, m.fieldIndex(f) >= 0 ? base::trim(m.str(f)) : std::string());
    for (const char* f : {"HARGA", "HARGA1", "HARGA2", "HARGA4", "PAK", "DOS"})
      book.setNumber(row, ++c, m.fieldIndex(f) >= 0 ? m.num(f) : 0.0);
  });
  return book;
}

std::string branchStockTable(int table) {
  static const char* const tables[] = {"Stockbp", "Stockbj", "Stockbs", "Stockbb", "Stockbd", "Stockbl", "Stockbu",
                                       "StockbI", "Stockbh", "Stockbm", "Stockbk", "Stockba", "StockbO", "Stockbc"};
  // Numbers outside 1–14 give an empty name.
  return table >= 1 && table <= 14 ? tables[table - 1] : std::string();
}

std::string CABANGNYA(int table, const std::string& warehouse) {
  static const char* const labels[] = {"PUSAT",   "JKT SPO", "SURABAYA", "BANDUNG",  "PADANG",
                                       "PALEMBANG", "PEKANBARU", "BANJARMASIN", "MAKASAR", "MEDAN",
                                       "SAMARINDA", "BALI", "PONTIANAK", "JATENG"};
  if (table < 1 || table > 14) return {};
  // Two warehouse prefixes get their own labels: GP in table 2 and LP in table 6.
  if (table == 2 && warehouse.starts_with("GP")) return "JKT CAKUNG";
  if (table == 6 && warehouse.starts_with("LP")) return "LAMPUNG";
  return labels[table - 1];
}

sheet::Workbook stockSheet(const std::string& prefix, const std::function<void(const std::string&)>& shown) {
  dbf::Session& db = store::db();
  std::vector<int> open;
  for (int n = 1; n <= 14; ++n) {
    const std::string table = branchStockTable(n);
    // A table that is not installed is skipped. One that is installed but fails to open throws,
    // and the export stops.
    if (!installed(table)) continue;
    if (!entry::openCatalogued(table, "stk" + std::to_string(n), "KODE+GUDANG"))
      throw dbf::Error(table, "tidak dapat dibuka");
    open.push_back(n);
  }
  sheet::Workbook book;
  const char* headings[] = {"KODE", "GUDANG", "JUMLAH", "CABANG"};
  for (int c = 0; c < 4; ++c) book.setText(1, c + 1, headings[c]);
  int row = 1;
  eachItem(base::trim(prefix), [&](dbf::Area& m) {
    const std::string code = m.str("KODE");
    for (int n : open) {
      dbf::Area& stock = db.select("stk" + std::to_string(n));
      store::UseOrder order(stock, "KODE+GUDANG");
      // Rows are matched on the padded code exactly, so the code's longer variants are not
      // included.
      for (bool ok = stock.seek(code); ok && !stock.eof() && stock.str("KODE") == code; stock.skip()) {
        // Zero and negative balances are left out.
        if (stock.num("JUMLAH") <= 0) continue;
        const std::string wh = base::trim(stock.str("GUDANG"));
        if (shown) shown("stk" + std::to_string(n) + " " + base::trim(code) + " " + wh);
        ++row;
        book.setText(row, 1, base::trim(code));
        book.setText(row, 2, wh);
        book.setNumber(row, 3, stock.num("JUMLAH"));
        book.setText(row, 4, CABANGNYA(n, wh));
      }
    }
  });
  return book;
}

}  // namespace bjadi::production
