/*
 * Reads an LHP realisation workbook into an ImportPlan of notes and problems, then books each note
 * into stock. The Installation combines stock tables holding three items and warehouse G01 with a
 * MariaDB connection, whose php_h table answers whether a note number exists in production.
 * workbook() writes sheet rows in the layout the import reads, read() passes the php_h lookup to
 * readLhpImport, and importFile() books every planned note under "1001" and counts the ones that
 * succeed. The cases cover a clean import run twice, notes dropped whole over one bad row, files
 * that are not workbooks, and the date formats a cell may hold.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/sheet/sheet_reader.h"
#include "platform/sheet/workbook.h"
#include "production/lhp_import.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "support/private_mariadb.h"

using namespace bjadi;
using namespace bjadi::production;
using bjadi::testing::sharedMariaDb;

namespace {

struct SheetRow {
  std::string date, job, number, kode, kdcb, gudang, qty, boxes, position, price;
};

struct Installation {
  test::StockData data;
  std::unique_ptr<sql::Connection> production;
  // The production connection reuses the settings of the shared "import" database.
  Installation() : production(std::make_unique<sql::Connection>(sharedMariaDb("import").settings())) {
    for (const char* kode : {"BJ0001", "BJ0002", "BJ0003"}) data.addItem(kode, 0);
    data.addSetupRow("GUDANGG01", "Gudang 1");
    data.openWorkAreas();
  }
  // Writes the rows from row 6 on, as the import expects them.
  std::filesystem::path workbook(const std::string& name, const std::vector<SheetRow>& rows) const {
    sheet::Workbook book;
    book.setText(1, 1, "REALISASI LHP");
    // Data starts on row 6, so the third row written is "baris 8" in problem messages.
    int r = 6;
    for (const SheetRow& s : rows) {
      int c = 2;
      for (const std::string* v : {&s.date, &s.job, &s.number, &s.kode}) book.setText(r, c++, *v);
      book.setText(r, 7, s.kdcb);
      book.setText(r, 8, s.gudang);
      c = 9;
      for (const std::string* v : {&s.qty, &s.boxes, &s.position, &s.price}) book.setText(r, c++, *v);
      ++r;
    }
    std::string error;
    const auto file = data.root() / name;
    if (!book.save(file, error)) throw std::runtime_error(error);
    return file;
  }
  ImportPlan read(const std::filesystem::path& file) {
    return readLhpImport(file, [&](const std::string& number) {
      // A note number counts as known when php_h has at least one row with that nomor.
      return production->query("SELECT nomor FROM php_h WHERE nomor = ?", {number}).rowCount() > 0;
    });
  }
  int importFile(const std::filesystem::path& file) {
    int booked = 0;
    // Notes are booked one by one, and each true result adds one to the count.
    for (const ImportNote& n : read(file).notes) booked += bookImportedNote(n, "1001") ? 1 : 0;
    return booked;
  }
  // A code with no balance in G01 reads as 0.
  double stock(const std::string& kode) const { return data.balance("G01", kode).value_or(0); }
};

// The first two rows share LHP0000001 and form one note with two lines. 46036 is a serial date for
// 14 January 2026, while the third row writes its date as dd-mm-yyyy.
const std::vector<SheetRow> kGood = {
    {"46036", "JOP0000001", "LHP0000001", "BJ0001", "PST01", "G01", "120", "10", "1", "2500"},
    {"46036", "JOP0000002", "LHP0000001", "BJ0002", "PST01", "G01", "48", "4", "2", "0"},
    {"15-01-2026", "JOP0000003", "LHP0000002", "BJ0003", "PST01", "G01", "30", "2", "2", "0"},
};

}  // namespace

TEST(LhpImport, AGoodWorkbookIsBookedAndImportingItAgainBooksNothingTwice) {
  Installation inst;
  const auto file = inst.workbook("lhp.xlsx", kGood);
  EXPECT_EQ(inst.importFile(file), 2);
  // The second run still reports two notes, yet the balances below are single amounts, so booking
  // a note again adds no stock.
  EXPECT_EQ(inst.importFile(file), 2);
  inst.data.closeWorkAreas();
  EXPECT_EQ(inst.stock("BJ0001"), 120);
  EXPECT_EQ(inst.stock("BJ0002"), 48);
  EXPECT_EQ(inst.stock("BJ0003"), 30);
  const std::vector<test::LedgerRow> rows = inst.data.ledger("PROD+", "LHP0000001");
  ASSERT_EQ(rows.size(), 2u);
  // The note's second line carries URUTAN "  2", right-aligned in three characters.
  EXPECT_EQ(rows[1].urutan, "  2");
  // A note of two lines has a single header record.
  EXPECT_EQ(inst.data.headerRecords("PROD+", "LHP0000001"), 1);
  EXPECT_EQ(store::checkStockConsistency(inst.data.root()), std::vector<std::string>{});
}

TEST(LhpImport, ANoteWithARowThatDoesNotFitIsPassedOverWhole) {
  struct Case {
    const char* what;
    SheetRow bad;
    const char* problem;
  };
  const Case cases[] = {
      {"unknown item", {"46036", "J", "LHP0000003", "BJ9999", "PST01", "G01", "5", "0", "2", "0"},
       "lhp.xlsx baris 8: Kode Barang BJ9999 tidak ada"},
      {"quantity not a number", {"46036", "J", "LHP0000003", "BJ0001", "PST01", "G01", "12a", "0", "2", "0"},
       "lhp.xlsx baris 8: jumlah \"12a\" bukan angka"},
      {"note not in production", {"46036", "J", "LHP0000003", "BJ0001", "PST01", "G01", "5", "0", "2", "0"},
       "lhp.xlsx baris 7: No. LHP LHP9999999 tidak ada di produksi"},
      {"blank warehouse", {"46036", "J", "LHP0000003", "BJ0001", "PST01", "", "5", "0", "2", "0"},
       "lhp.xlsx baris 8: Gudang"},
      {"impossible date", {"31-02-2026", "J", "LHP0000003", "BJ0001", "PST01", "G01", "5", "0", "2", "0"},
       "lhp.xlsx baris 7: tanggal tidak sah"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installation inst;
    // The bad note LHP0000003 is this good row (sheet row 7) followed by the case's bad row (row
    // 8), after kGood[2]'s separate note on row 6.
    SheetRow first = {"46036", "J", "LHP0000003", "BJ0002", "PST01", "G01", "7", "0", "1", "0"};
    SheetRow bad = c.bad;
    // Both rows take the unknown number, so the note as a whole is unknown and the problem names
    // its first row, 7.
    if (std::string(c.what) == "note not in production") first.number = bad.number = "LHP9999999";
    // Both rows carry the impossible date, and the problem is named at row 7.
    if (std::string(c.what) == "impossible date") first.date = bad.date;
    const auto file = inst.workbook("lhp.xlsx", {kGood[2], first, bad});
    const ImportPlan plan = inst.read(file);
    ASSERT_EQ(plan.problems.size(), 1u);
    // rfind at position 0 checks that the problem starts with the expected text; the tail may
    // differ.
    EXPECT_EQ(plan.problems[0].rfind(c.problem, 0), 0u) << plan.problems[0];
    // Only kGood[2]'s note is booked; the bad note is dropped whole, its good first row included.
    EXPECT_EQ(inst.importFile(file), 1);
    inst.data.closeWorkAreas();
    EXPECT_EQ(inst.stock("BJ0003"), 30);  // the good note
    EXPECT_EQ(inst.stock("BJ0002"), 0);   // nothing of the bad one
    EXPECT_TRUE(inst.data.ledger("PROD+", bad.number).empty());
  }
}

TEST(LhpImport, AFileThatIsNoWorkbookIsNamedInItsMessage) {
  Installation inst;
  const std::filesystem::path good = inst.workbook("good.xlsx", kGood);
  std::string bytes;
  {
    // The bytes of a good workbook supply a truncated copy for the "cut.xlsx" case.
    std::ifstream in(good, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  auto write = [&](const char* name, const std::string& content) {
    std::ofstream(inst.data.root() / name, std::ios::binary) << content;
    return inst.data.root() / name;
  };
  // Each case pairs a file with text its error message must contain: a missing file, plain text,
  // half a workbook, and a false .xls.
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {inst.data.root() / "missing.xlsx", "missing.xlsx tidak ketemu"},
      {write("text.xlsx", "KODE;GUDANG\nBJ0001;G01\n"), "text.xlsx bukan file Excel (.xlsx) atau rusak"},
      {write("cut.xlsx", bytes.substr(0, bytes.size() / 2)), "cut.xlsx"},
      {write("old.xls", "not a compound document"), "old.xls bukan file Excel (.xls) atau rusak"},
  };
  for (const auto& [file, message] : cases) {
    try {
      inst.read(file);
      // Reaching this line means read returned instead of throwing SheetError.
      ADD_FAILURE() << file << " read";
    } catch (const sheet::SheetError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
    }
  }
  inst.data.closeWorkAreas();
  // None of the failed reads books anything.
  EXPECT_TRUE(inst.data.ledger("PROD+", "LHP0000001").empty());
}

TEST(LhpImport, SheetDates) {
  // Serial numbers lose their fraction, and dd-mm-yyyy and yyyy-mm-dd are both read. An impossible
  // day, a word or an empty cell gives an empty Date.
  const std::pair<const char*, Date> cases[] = {
      {"46036", Date{2026, 1, 14}}, {"46036.75", Date{2026, 1, 14}}, {"14-01-2026", Date{2026, 1, 14}},
      {"2026-01-14", Date{2026, 1, 14}}, {"31-02-2026", Date{}},      {"kemarin", Date{}}, {"", Date{}}};
  for (const auto& [text, date] : cases) EXPECT_EQ(sheetDate(text), date) << text;
}
