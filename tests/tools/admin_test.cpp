// The admin tool as an operator runs it: the real binary on real files.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "platform/dbf/ntx_file.h"
#include "store/catalogue.h"
#include "store/run_command.h"
#include "store/scratch_dir.h"
#include "store/table_files.h"

using namespace bjadi;
using bjadi::testing::quoted;
using bjadi::testing::runCommand;
namespace fs = std::filesystem;

namespace {

// Runs the built bjadi-admin program with args appended after one space and returns its exit code
// and output together; every path handed in here goes through quoted() first.
bjadi::testing::CommandResult admin(const std::string& args) {
  return runCommand(bjadi::testing::buildProgram("bjadi-admin") + " " + args);
}

// store::fileInDir is given an empty extension, so name must carry its own; the result is empty
// unless the file exists, which lets EXPECT_TRUE test the optional directly.
std::optional<fs::path> findFile(const fs::path& dir, const std::string& name) {
  auto p = store::fileInDir(dir, name, "");
  return fs::exists(p) ? std::optional(p) : std::nullopt;
}

TEST(AdminInit, CreatesEveryCataloguedTableAndIndexAndPassesCheck) {
  bjadi::testing::ScratchDir dir;
  auto init = admin("init " + quoted(dir.path()));
  ASSERT_EQ(init.exitCode, 0) << init.output;

  // init leaves one subdirectory in the root, the period directory; the loop keeps the last
  // directory it meets, and an empty path after it means init made none.
  fs::path period;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.is_directory()) period = e.path();
  ASSERT_FALSE(period.empty());
  for (const auto& t : store::allTables()) {
    // Tables catalogued at Location::Root lie in the data root, every other one in the period
    // directory, and each listed index must sit beside its table.
    const fs::path& home = t.location == store::Location::Root ? dir.path() : period;
    EXPECT_TRUE(findFile(home, t.name + ".dbf")) << t.name;
    for (const auto& ix : t.indexes) EXPECT_TRUE(findFile(home, ix.file + ".ntx")) << ix.file;
  }

  dbf::Session s;
  s.setStartDirectory(dir.path());
  ASSERT_EQ(s.use("LOGSETUP", false), dbf::Session::OpenStatus::Opened);
  auto& log = s.current();
  // Init writes exactly one LOGSETUP row, flagged as the default, whose LOGEDPATH starts with the
  // 7-character period name.
  ASSERT_EQ(log.recCount(), 1u);
  log.go(1);
  EXPECT_TRUE(log.logical("DEFAULT"));
  EXPECT_EQ(log.str("LOGEDPATH").substr(0, 7), period.filename().string());
  // BUDGET is a 35-character text: a '-' at position 2, the processing date as dd-mm-yyyy at
  // positions 10 to 19, and blanks at 20 to 22.
  const std::string budget = log.str("BUDGET");
  ASSERT_EQ(budget.size(), 35u);
  EXPECT_EQ(budget[2], '-');
  EXPECT_EQ(budget.substr(20, 3), "   ");
  const Date processing = log.date("LOGEDDATE");
  // The processing date is the last day of its month, so a LOGEDDATE of 2026-02-28 must appear in
  // BUDGET as "28-02-2026".
  EXPECT_EQ(processing.day, Date::daysInMonth(processing.year, processing.month));
  // 16 bytes hold the 10 formatted characters and the terminating NUL.
  char expectedProcessing[16];
  std::snprintf(expectedProcessing, sizeof expectedProcessing, "%02d-%02d-%04d", processing.day, processing.month,
                processing.year);
  EXPECT_EQ(budget.substr(10, 10), expectedProcessing);

  ASSERT_EQ(s.use("SETUP", false), dbf::Session::OpenStatus::Opened);
  // The key given to seek is looked up through the setup index; the row it finds carries the
  // period name in the first 7 characters of KET.
  s.current().attachIndex("setup");
  ASSERT_TRUE(s.current().seek("\xE0SET113"));
  EXPECT_EQ(s.current().str("KET").substr(0, 7), period.filename().string());
  // The session is closed before the admin program is run on the same files.
  s.closeAll();

  auto check = admin("check " + quoted(dir.path()));
  EXPECT_EQ(check.exitCode, 0) << check.output;
  EXPECT_NE(check.output.find("OK: "), std::string::npos) << check.output;

  // A second init would replace live tables: refused, nothing touched.
  auto again = admin("init " + quoted(dir.path()));
  // The second init fails with "already holds tables", and LOGSETUP, reopened after closeAll,
  // still holds its single row.
  EXPECT_NE(again.exitCode, 0);
  EXPECT_NE(again.output.find("already holds tables"), std::string::npos) << again.output;
  s.use("LOGSETUP", false);
  EXPECT_EQ(s.current().recCount(), 1u);
}

// A small ledger: enough records for a few index pages.
class AdminCheck : public ::testing::Test {
 protected:
  // Creates the 'J' ledger table in the scratch root, builds its indexes while it is empty, then
  // appends 120 rows through the same area; SoundLedgerPasses expects 6 indexes from this.
  void SetUp() override {
    const auto& def = store::familyTable(store::Family::Ledger, 'J');
    table = store::createCatalogueTable(dir.path(), def);
    dbf::Session s;
    s.use(table.string(), true, "Kartu");
    store::rebuildIndexes(s.current(), dir.path(), def);
    auto& a = s.current();
    for (int i = 1; i <= 120; ++i) {
      ASSERT_TRUE(a.append());
      a.replace("FORM", "MTSAG");
      // i / 3 gives three rows per invoice and URUTAN = i % 3 + 1 numbers them: i = 30, 31, 32
      // give N1010 with URUTAN 1, 2, 3.
      a.replace("INVOICE", "N" + std::to_string(1000 + i / 3));
      a.replace("URUTAN", std::to_string(i % 3 + 1));
      a.replace("KODE", "K" + std::to_string(i % 17));
      a.replace("GUDANG", "G01");
      // The day is at most 28, so whichever month 1 + i % 12 gives, the date is valid.
      a.replace("TANGGAL", Date{2026, 1 + i % 12, 1 + i % 28});
      // Every tenth row, 12 in all, is marked deleted; the check still counts all 120 records.
      if (i % 10 == 0) a.markDeleted();
    }
    s.closeAll();
  }

  // The n-th index file of the ledger, STOCKKJn.ntx, in the scratch root.
  fs::path index(int n) { return store::fileInDir(dir.path(), "STOCKKJ" + std::to_string(n), ".ntx"); }
  bjadi::testing::CommandResult check() { return admin("check " + quoted(dir.path())); }

  bjadi::testing::ScratchDir dir;
  fs::path table;
};

TEST_F(AdminCheck, SoundLedgerPasses) {
  auto r = check();
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("OK: 1 tabel, 6 indeks, 120 rekaman"), std::string::npos) << r.output;
}

TEST_F(AdminCheck, FindsEachKindOfDamageAndReindexMendsIt) {
  struct Damage {
    const char* what;
    std::function<void()> apply;
    const char* reported;  // part of the message
  };
  // The damages are applied in turn to the same files, so each relies on the reindex after the one
  // before it having restored a sound ledger.
  const std::vector<Damage> damages = {
      {"missing entry",
       [&] {
         // Removes the first entry at or after key "MTSAGN1010" from index 2, leaving a record the
         // index does not list.
         auto ntx = dbf::NtxFile::open(index(2));
         auto e = ntx->lowerBound("MTSAGN1010");
         ASSERT_TRUE(e);
         ASSERT_TRUE(ntx->remove(e->key, e->recno));
       },
       "tidak ada di indeks"},
      {"wrong key",
       [&] {
         auto ntx = dbf::NtxFile::open(index(3));
         auto e = ntx->first();
         ASSERT_TRUE(e);
         ASSERT_TRUE(ntx->remove(e->key, e->recno));
         // The first entry of index 3 is put back under a key whose first character is 'Z', so the
         // record stays indexed but under a key other than its own.
         std::string other = e->key;
         other[0] = 'Z';
         ntx->insert(other, e->recno);
       },
       "seharusnya"},
      {"damaged page",
       [&] {
         // Four bytes at offset 1024 of index 1 are overwritten in place; check need only name the
         // damaged file.
         std::fstream f(index(1), std::ios::binary | std::ios::in | std::ios::out);
         f.seekp(1024);
         const char garbage[4] = {'\xff', '\x7f', '\xff', '\x7f'};
         f.write(garbage, sizeof garbage);
       },
       "STOCKKJ1"},
  };
  for (const auto& d : damages) {
    SCOPED_TRACE(d.what);
    d.apply();
    auto bad = check();
    EXPECT_NE(bad.exitCode, 0) << bad.output;
    EXPECT_NE(bad.output.find(d.reported), std::string::npos) << bad.output;
    // reindex rebuilds the damaged index, and the following check must pass before the next damage
    // is applied.
    auto mend = admin("reindex " + quoted(dir.path()));
    EXPECT_EQ(mend.exitCode, 0) << mend.output;
    auto good = check();
    EXPECT_EQ(good.exitCode, 0) << good.output;
  }
}

TEST_F(AdminCheck, FindsATruncatedTable) {
  // Cutting 200 bytes off the end leaves the file shorter than the records it holds; check must
  // say so with "terpotong".
  fs::resize_file(table, fs::file_size(table) - 200);
  auto r = check();
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("terpotong"), std::string::npos) << r.output;
}

TEST(AdminReindex, SkipsTablesTheCatalogueDoesNotKnow) {
  bjadi::testing::ScratchDir dir;
  // A table that no catalogue entry names; reindex must leave it alone, report it as skipped and
  // still exit 0.
  dbf::createTable(dir / "SCRATCH.dbf", {{"X", 'C', 3, 0}});
  auto r = admin("reindex " + quoted(dir.path()));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("SCRATCH.dbf: not in the catalogue, skipped"), std::string::npos) << r.output;
}

TEST(AdminDump, PrintsHeaderFieldsAndRecordsWithDeletedMarks) {
  bjadi::testing::ScratchDir dir;
  fs::path p = dir / "ITEMS.dbf";
  // Record length is 1 deletion byte plus 4 + 5 + 8 + 1 field bytes = 19, the value the dump
  // reports.
  dbf::createTable(p, {{"KODE", 'C', 4, 0}, {"QTY", 'N', 5, 1}, {"TGL", 'D', 8, 0}, {"OK", 'L', 1, 0}});
  {
    // The session lives only in this scope, so it has ended before dump opens the file.
    dbf::Session s;
    s.use(p.string(), true, "I");
    auto& a = s.current();
    ASSERT_TRUE(a.append());
    a.replace("KODE", "A1");
    a.replace("QTY", 2.5);
    a.replace("TGL", Date{2026, 3, 4});
    a.replace("OK", true);
    // The second record gets only KODE before it is marked deleted, so its other fields dump as
    // blanks and its mark column as '*'.
    ASSERT_TRUE(a.append());
    a.replace("KODE", "B2");
    a.markDeleted();
  }
  auto r = admin("dump " + quoted(p));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Each record line is the record number, the deletion mark, then each field as stored: QTY 2.5
  // right-aligned in 5 with one decimal, TGL as yyyymmdd, OK as T.
  const std::string tail =
      "field\tKODE\tC\t4\t0\n"
      "field\tQTY\tN\t5\t1\n"
      "field\tTGL\tD\t8\t0\n"
      "field\tOK\tL\t1\t0\n"
      "1\t\tA1  \t  2.5\t20260304\tT\n"
      "2\t*\tB2  \t     \t        \t \n";
  // Guards the substr below, whose start would wrap around if the output were shorter than tail.
  ASSERT_GE(r.output.size(), tail.size());
  EXPECT_EQ(r.output.substr(r.output.size() - tail.size()), tail) << r.output;
  EXPECT_NE(r.output.find("version\t0x03\n"), std::string::npos);
  EXPECT_NE(r.output.find("records\t2\n"), std::string::npos);
  EXPECT_NE(r.output.find("record length\t19\n"), std::string::npos);
}


// A STOCK row with JUMLAH 5 and no ledger rows behind it: the full check fails and names A100,
// while --files-only finds the tables and indexes themselves sound.
TEST(AdminStockCheck, ReportsABalanceTheLedgerDoesNotExplain) {
  bjadi::testing::ScratchDir dir;
  ASSERT_EQ(admin("init " + quoted(dir.path())).exitCode, 0);
  fs::path period;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.is_directory()) period = e.path();
  {
    dbf::Session s;
    s.setStartDirectory(period);
    ASSERT_EQ(s.use("STOCK", false), dbf::Session::OpenStatus::Opened);
    // Every Stock index is attached before the append so the indexes stay in step with the table
    // and --files-only has nothing to report.
    for (const auto& ix : store::familyIndexes(store::Family::Stock, ' ')) s.current().attachIndex(ix);
    ASSERT_TRUE(s.current().append());
    s.current().replace("KODE", "A100");
    s.current().replace("GUDANG", "G01");
    s.current().replace("JUMLAH", 5);
    s.closeAll();
  }
  auto r = admin("check " + quoted(dir.path()));
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("A100"), std::string::npos) << r.output;
  // The files themselves are sound.
  EXPECT_EQ(admin("check --files-only " + quoted(dir.path())).exitCode, 0);
}

TEST(AdminStockCheck, ReportsBalanceRowsWithABlankOrUnlistedWarehouse) {
  bjadi::testing::ScratchDir dir;
  ASSERT_EQ(admin("init " + quoted(dir.path())).exitCode, 0);
  fs::path period;
  for (const auto& e : fs::directory_iterator(dir.path()))
    if (e.is_directory()) period = e.path();
  // Appends a row, writes each named field as text and unlocks the record.
  auto add = [](dbf::Session& s, const std::vector<std::pair<const char*, std::string>>& fields) {
    ASSERT_TRUE(s.current().append());
    for (const auto& [name, value] : fields) s.current().replace(name, value);
    s.current().unlock();
  };
  {
    dbf::Session s;
    // SETUP and MASTBRJ are opened from the data root, STOCK from the period directory.
    s.setStartDirectory(dir.path());
    ASSERT_EQ(s.use("SETUP", false), dbf::Session::OpenStatus::Opened);
    s.current().attachIndex("setup");
    // Only warehouse G01 is listed in SETUP, as the row GUDANGG01.
    add(s, {{"SETUP", "GUDANGG01"}, {"KET", "GUDANG SATU"}});
    s.closeAll();
    ASSERT_EQ(s.use("MASTBRJ", false), dbf::Session::OpenStatus::Opened);
    for (const char* ix : {"MASTBRJ1", "MASTBRJ2"}) s.current().attachIndex(ix);
    for (const char* kode : {"A100", "A200", "A300"}) add(s, {{"KODE", kode}});  // items the master holds
    s.closeAll();
    s.setStartDirectory(period);
    ASSERT_EQ(s.use("STOCK", false), dbf::Session::OpenStatus::Opened);
    for (const auto& ix : store::familyIndexes(store::Family::Stock, ' ')) s.current().attachIndex(ix);
    // A100 has a listed warehouse, A200 a blank one and A300 one SETUP does not list; all three
    // items exist in the master.
    add(s, {{"KODE", "A100"}, {"GUDANG", "G01"}});  // listed
    add(s, {{"KODE", "A200"}, {"GUDANG", ""}});
    add(s, {{"KODE", "A300"}, {"GUDANG", "ZZ99"}});
    s.closeAll();
  }
  auto r = admin("check " + quoted(dir.path()));
  // Exactly exit code 1, two findings, one per bad row, and no line naming A100.
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("(A200) gudangnya kosong"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("(A300) bergudang ZZ99, yang tidak tercantum sebagai baris SETUP GUDANGZZ99"), std::string::npos)
      << r.output;
  EXPECT_EQ(r.output.find("A100"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("2 masalah"), std::string::npos) << r.output;
}

}  // namespace
