/*
 * Exports the item master and warehouse stock to xlsx workbooks, and maps each warehouse to a
 * branch label. The Installation builds MASTBRJ items with entry dates in the root folder and
 * STOCKBP/STOCKBJ balances in the period folder, then opens the work areas the exports read. Each
 * export's workbook is saved and read back as text by rowsOf, and whole rows are compared with the
 * expected header and data rows. CABANGNYA is checked on its own against a table of ledger numbers
 * and warehouse codes.
 */
#include <gtest/gtest.h>

#include "entry/entry_tables.h"
#include "platform/sheet/sheet_reader.h"
#include "production/exports.h"
#include "stock_fixture.h"
#include "store/access.h"

using namespace bjadi;
using namespace bjadi::production;

namespace {

struct Installation {
  test::StockData data;
  Installation() {
    data.createPeriodTable("STOCKBP");
    data.createPeriodTable("STOCKBJ");
    auto item = [&](const char* kode, const Date& input) {
      data.append(data.root(), "MASTBRJ",
                  {{"KODE", std::string(kode)}, {"NAMA", std::string("BARANG ") + kode}, {"GOLONGAN", std::string("01")},
                   {"SATUAN", std::string("PCS")}, {"HARGA4", 1250.5}, {"DOS", 12.0}, {"PAK", 6.0},
                   {"TG_INPUT", input}});
    };
    // The entry dates decide the range filter: 0012 and AA6201 fall in January 2026, and AA6202 on
    // the last day of 2025.
    item("0012", Date{2026, 1, 5});
    item("AA6201", Date{2026, 1, 20});
    item("AA6202", Date{2025, 12, 31});
    auto stock = [&](const char* table, const char* kode, const char* gudang, double jumlah) {
      data.append(data.period(), table,
                  {{"KODE", std::string(kode)}, {"GUDANG", std::string(gudang)}, {"JUMLAH", jumlah}});
    };
    stock("STOCKBP", "AA6201", "GD01", 10);
    stock("STOCKBP", "AA6201", "GD02", 5);
    // Both this zero balance and the −3 in GJ01 are absent from the expected stock sheet.
    stock("STOCKBP", "AA6202", "GD01", 0);
    stock("STOCKBJ", "AA6201", "GP01", 7);
    stock("STOCKBJ", "AA6201", "GJ01", -3);
    data.openWorkAreas();
  }
  std::filesystem::path file(const char* name) const { return data.root() / name; }
};

// The sheet's rows from row 1 on, each cell as text.
std::vector<std::vector<std::string>> rowsOf(const sheet::Workbook& book, const std::filesystem::path& file, int cols) {
  // A failed save is recorded as a test failure, but the read still goes ahead.
  std::string error;
  EXPECT_TRUE(book.save(file, error)) << error;
  const sheet::SheetCells cells = sheet::readSheet(file);
  std::vector<std::vector<std::string>> rows;
  // Reading stops at the first row whose first cell is empty, so a blank code ends the rows taken.
  for (int r = 1; !cells.text(r, 1).empty(); ++r) {
    rows.emplace_back();
    for (int c = 1; c <= cols; ++c) rows.back().push_back(cells.text(r, c));
  }
  return rows;
}

}  // namespace

TEST(Exports, TheMasterSheetHoldsTheItemsEnteredInTheRange) {
  Installation inst;
  using Rows = std::vector<std::vector<std::string>>;
  // Price fields that were never set come back as "0", and unset INDUK and NAMA2 come back empty.
  const Rows all = rowsOf(masterSheet("", Date{2026, 1, 1}, Date{2026, 1, 31}), inst.file("mst.xlsx"), 12);
  EXPECT_EQ(all, (Rows{{"KODE", "GOLONGAN", "INDUK", "NAMA", "NAMA2", "SATUAN", "HARGA", "HARGA1", "HARGA2", "HARGA4",
                        "PAK", "DOS"},
                       {"0012", "01", "", "BARANG 0012", "", "PCS", "0", "0", "0", "1250.5", "6", "12"},
                       {"AA6201", "01", "", "BARANG AA6201", "", "PCS", "0", "0", "0", "1250.5", "6", "12"}}));
  // The code prefix and a range ending 10 January keep only AA6202; AA6201 is entered on the 20th.
  const Rows prefixed = rowsOf(masterSheet("AA62", Date{2025, 1, 1}, Date{2026, 1, 10}), inst.file("mst2.xlsx"), 1);
  EXPECT_EQ(prefixed, (Rows{{"KODE"}, {"AA6202"}}));
}

TEST(Exports, TheStockSheetHoldsEveryWarehouseWithStockAndItsBranch) {
  Installation inst;
  using Rows = std::vector<std::vector<std::string>>;
  // GD warehouses are labelled PUSAT and GP ones JKT CAKUNG. Rows with no positive balance are
  // absent.
  EXPECT_EQ(rowsOf(stockSheet("AA62"), inst.file("stk.xlsx"), 4),
            (Rows{{"KODE", "GUDANG", "JUMLAH", "CABANG"},
                  {"AA6201", "GD01", "10", "PUSAT"},
                  {"AA6201", "GD02", "5", "PUSAT"},
                  {"AA6201", "GP01", "7", "JKT CAKUNG"}}));
}

TEST(Exports, BranchLabels) {
  // Each case is a ledger number, a warehouse code and the expected label. The same prefix can map
  // differently under different numbers, and an unknown pair gives an empty string.
  const std::tuple<int, const char*, const char*> cases[] = {
      {1, "GD01", "PUSAT"}, {2, "GJ01", "JKT SPO"}, {2, "GP02", "JKT CAKUNG"}, {6, "PL01", "PALEMBANG"},
      {6, "LP01", "LAMPUNG"}, {8, "BJ01", "BANJARMASIN"}, {14, "JT01", "JATENG"}, {15, "XX01", ""}};
  for (const auto& [table, gudang, label] : cases) EXPECT_EQ(CABANGNYA(table, gudang), label) << table << gudang;
}
