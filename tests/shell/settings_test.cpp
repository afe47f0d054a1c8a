// Start-up settings read from real SETUP and LOGSETUP tables: the STP
// array, the search path rows, the per-computer printer row, the idle
// settings and the once-a-day rewrite of the period record.
#include <gtest/gtest.h>
#include <filesystem>

#include "base/dates.h"
#include "platform/console/headless.h"
#include "platform/dbf/dbf.h"
#include "base/runstate.h"
#include "shell/startup.h"
#include "store/access.h"
#include "demo_install.h"

namespace fs = std::filesystem;
using namespace bjadi;

namespace {

class Settings : public ::testing::Test {
 protected:
  // One demo installation for the suite; every test works on its own copy
  // of the two settings tables.
  static void SetUpTestSuite() {
    demo() = makeDemoInstallation("settings");
    ASSERT_FALSE(demo().empty());
  }
  static void TearDownTestSuite() { fs::remove_all(demo()); }
  static fs::path& demo() {
    static fs::path d;
    return d;
  }

  // The search path and _DRVDATA, with its trailing slash, point at the test's own directory, so
  // loadSettings reads only these copies; the run state is reset before each test.
  void SetUp() override {
    console::useHeadless();
    // Today is fixed here, and the rewritten budget strings expected below start with that date;
    // TearDown clears it again.
    base::setToday(Date{2026, 12, 10});
    dir = demo() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::create_directories(dir);
    // overwrite_existing replaces any copy already in the directory.
    for (const char* f : {"SETUP.dbf", "setup.ntx", "LOGSETUP.dbf", "Logsetup.ntx"})
      fs::copy_file(demo() / "data" / f, dir / f, fs::copy_options::overwrite_existing);
    store::db().closeAll();
    store::db().setSearchPath({dir});
    base::state() = base::RunState{};
    base::state()._DRVDATA = dir.string() + "/";
  }
  void TearDown() override {
    store::db().closeAll();
    base::setToday({});
  }

  // Opens a table of the test directory with its index; the caller closes it.
  dbf::Area& open(const std::string& table, const std::string& index) {
    EXPECT_TRUE(store::BUKAFILE(table, false, 5, {}, dir.string()));
    dbf::Area& a = store::db().current();
    a.attachIndex((dir / index).string());
    return a;
  }
  // Appends a SETUP row and closes everything, so loadSettings opens the table afresh and sees the
  // row.
  void addSetupRow(const std::string& key, const std::string& ket) {
    dbf::Area& a = open("SETUP", "setup");
    ASSERT_TRUE(store::APP_REC());
    a.replace("SETUP", key);
    a.replace("KET", ket);
    a.unlock();
    store::db().closeAll();
  }
  // Deletes the row only when the seek finds the key; a missing key leaves the table as it is.
  void removeSetupRow(const std::string& key) {
    dbf::Area& a = open("SETUP", "setup");
    if (a.seek(key)) {
      store::LOCK_REC();
      a.markDeleted();
      a.unlock();
    }
    store::db().closeAll();
  }
  // Overwrites BUDGET on the first LOGSETUP record and blanks KOMPUTER, so a later KOMPUTER check
  // shows whether loadSettings rewrote the record.
  void setBudget(const std::string& budget) {
    dbf::Area& a = open("LOGSETUP", "Logsetup");
    a.goTop();
    store::LOCK_REC();
    a.replace("BUDGET", budget);
    a.replace("KOMPUTER", "");
    a.unlock();
    store::db().closeAll();
  }
  // Reads a field of the first LOGSETUP record back from the file after loadSettings has closed
  // its tables.
  std::string stored(const std::string& field) {
    dbf::Area& a = open("LOGSETUP", "Logsetup");
    a.goTop();
    std::string v = a.str(field);
    store::db().closeAll();
    return v;
  }

  fs::path dir;
};

// s must be no longer than w.
std::string padded(const std::string& s, size_t w) { return s + std::string(w - s.size(), ' '); }

}  // namespace

// A 75-character STP[1] is kept whole while shorter elements are padded to their widths; STP[13]
// becomes the period directory joined below the test directory.
TEST_F(Settings, StpElementsArePaddedToTheirWidthsAndLongValuesKeptWhole) {
  const std::string longName(75, 'N');
  // Removed first so the only row with this key is the long one.
  removeSetupRow("\xE0SET101");
  addSetupRow("\xE0SET101", longName);
  ASSERT_TRUE(shell::loadSettings());
  const auto& s = base::state();
  EXPECT_EQ(s.STP[1], longName);
  EXPECT_EQ(s.STP[4], padded("PKP 12-01-2010", 20));
  EXPECT_EQ(s.STP[9], "GL ");
  EXPECT_EQ(s.STP[5], padded("SOLO", 15));
  EXPECT_EQ(s.STP[13], dir.string() + "/2026-12");  // made absolute below the data root
  EXPECT_EQ(s.STP14, (Date{2026, 12, 10}));
  EXPECT_EQ(store::db().aliases().size(), 0u);  // nothing left open
}

TEST_F(Settings, SearchPathIdleAndAdjustmentRows) {
  // The literal is split so the D is not read as part of the \xEF escape; DIR1 and DIR2 rows give
  // _SEARCHPATH their trimmed KET values, each after a semicolon.
  addSetupRow("\xEF" "DIR1", "ARSIP");
  addSetupRow("\xEF" "DIR2", " LAMA  ");
  addSetupRow("ADJUSTMENT", "30-11-2026");
  ASSERT_TRUE(shell::loadSettings());
  const auto& s = base::state();
  EXPECT_EQ(s._SEARCHPATH, ";ARSIP;LAMA");
  EXPECT_EQ(s.TGAJUSMENT, (Date{2026, 11, 30}));
  // NMENIT and CSAVER come from the demo's MENIT and SAVER rows; without those rows the next test
  // gets 1 and "Penjualan".
  EXPECT_EQ(s.NMENIT, 5);
  EXPECT_EQ(s.CSAVER, "Barang Jadi");
  const auto& path = store::db().searchPath();
  ASSERT_GE(path.size(), 4u);
  EXPECT_EQ(path[1], dir / "2026-12");
  EXPECT_EQ(path[2], fs::path("ARSIP"));
}

// With no adjustment, search-path or printer row, those values stay empty or zero and the line
// counts take 45 and 70.
TEST_F(Settings, MissingRowsGiveTheDefaults) {
  removeSetupRow("MENIT");
  removeSetupRow("SAVER");
  ASSERT_TRUE(shell::loadSettings());
  const auto& s = base::state();
  EXPECT_EQ(s.NMENIT, 1);
  EXPECT_EQ(s.CSAVER, "Penjualan");
  EXPECT_TRUE(s.TGAJUSMENT.empty());
  EXPECT_EQ(s._SEARCHPATH, "");
  EXPECT_EQ(s.NLEFTMARGIN, 0);
  EXPECT_EQ(s.NBARISLAND, 45);
  EXPECT_EQ(s.NBARISPORT, 70);
}

// other differs from this computer's key only in its last character, and a name shorter than nine
// characters also gets a row with an extra X; neither row may be taken, since the key must match
// exactly.
TEST_F(Settings, PrinterRowOfThisComputerIsFoundByItsExactKey) {
  const std::string mine = shell::networkName().substr(0, 9);
  std::string other = mine;
  other.back() = other.back() == 'Q' ? 'R' : 'Q';
  // The last four digits of a printer row are its two line counts, landscape then portrait.
  addSetupRow("\xEE" + other, " 9.00 9.00 9.00 9.009999");
  if (mine.size() < 9) addSetupRow("\xEE" + mine + "X", " 8.00 8.00 8.00 8.008888");
  {
    ASSERT_TRUE(shell::loadSettings());
    EXPECT_EQ(base::state().NLEFTMARGIN, 0);  // no row of its own yet
    EXPECT_EQ(base::state().NBARISPORT, 70);
  }
  addSetupRow("\xEE" + mine, " 1.50 2.25 0.50 0.756066");
  ASSERT_TRUE(shell::loadSettings());
  const auto& s = base::state();
  EXPECT_EQ(s.NLEFTMARGIN, 1.5);
  EXPECT_EQ(s.NRIGHTMARGIN, 2.25);
  EXPECT_EQ(s.NTOPMARGIN, 0.5);
  EXPECT_EQ(s.NBOTTOMMARGIN, 0.75);
  EXPECT_EQ(s.NBARISLAND, 60);
  EXPECT_EQ(s.NBARISPORT, 66);
}

// The stored limit is a day before today, so this run keeps the values it read, but BUDGET is
// rewritten with today as the limit and right-aligned counts, and KOMPUTER gets the padded network
// name.
TEST_F(Settings, FirstStartOfTheDayKeepsTheOldLimitAndRewritesTheRecord) {
  setBudget("09-12-2026" "31-12-2026" "   7  31  0   0");  // a count left-aligned
  ASSERT_TRUE(shell::loadSettings());
  auto& s = base::state();
  EXPECT_EQ(s.ZTGLBATAS, (Date{2026, 12, 9}));  // this run keeps what it read
  EXPECT_EQ(s.ZTGPROSES, (Date{2026, 12, 31}));
  EXPECT_EQ(s.ZHARIBATAS, " 7");
  EXPECT_EQ(s.ZHARICETAK, "31");
  // The left-aligned count "7 " is stored right-aligned.
  EXPECT_EQ(stored("BUDGET"), "10-12-202631-12-2026    7 31  0   0");
  EXPECT_EQ(stored("KOMPUTER"), padded(shell::networkName().substr(0, 15), 15));

  // A later start the same day sees today's limit and writes nothing.
  setBudget("10-12-2026" "31-12-2026" "    7 31  0   0");
  // With the limit already set to today, KOMPUTER stays blank, which shows that nothing was
  // written.
  ASSERT_TRUE(shell::loadSettings());
  EXPECT_EQ(s.ZTGLBATAS, (Date{2026, 12, 10}));
  EXPECT_EQ(stored("KOMPUTER"), std::string(15, ' '));
}

// On a rewrite an empty processing date is filled with the month's last day and the counts are
// right-aligned; the run-state values are unpacked from the rewritten row.
TEST_F(Settings, CountsAreRewrittenRightAlignedAndAnEmptyProcessingDateBecomesMonthEnd) {
  setBudget("01-12-2026" "  -  -    " "    7 3   1   2");
  ASSERT_TRUE(shell::loadSettings());
  auto& s = base::state();
  EXPECT_EQ(s.ZTGPROSES, (Date{2026, 12, 31}));
  EXPECT_EQ(stored("BUDGET"), "10-12-202631-12-2026    7  3  1   2");
  EXPECT_EQ(s.ZHARICETAK, " 3");  // unpacked again from the rewritten row

  // Without a rewrite the stored processing date stays empty.
  setBudget("10-12-2026" "  -  -    " "    7 31  0   0");
  // The limit is already today, so ZTGPROSES still gets the month end while the stored date stays
  // blank.
  ASSERT_TRUE(shell::loadSettings());
  EXPECT_EQ(s.ZTGPROSES, (Date{2026, 12, 31}));
  EXPECT_EQ(stored("BUDGET").substr(10, 10), "  -  -    ");
}

// LOGSETUP is rebuilt without a KOMPUTER field and indexed on LOGEDPATH; BUDGET is rewritten all
// the same.
TEST_F(Settings, APeriodTableWithoutTheComputerFieldIsRewrittenToo) {
  fs::remove(dir / "LOGSETUP.dbf");
  dbf::createTable(dir / "LOGSETUP.dbf", {{"DEFAULT", 'L', 1, 0},
                                          {"BUDGET", 'C', 35, 0},
                                          {"LOGEDPATH", 'C', 35, 0},
                                          {"LOGEDDATE", 'D', 8, 0}});
  {
    ASSERT_TRUE(store::BUKAFILE("LOGSETUP", false, 5, {}, dir.string()));
    dbf::Area& a = store::db().current();
    a.createIndex(dir / "Logsetup.ntx", "LOGEDPATH");
    ASSERT_TRUE(store::APP_REC());
    a.replace("DEFAULT", true);
    a.replace("BUDGET", "08-12-202631-12-2026    2 31  0   0");
    a.replace("LOGEDPATH", "2026-12");
    a.unlock();
    store::db().closeAll();
  }
  ASSERT_TRUE(shell::loadSettings());
  EXPECT_EQ(base::state().ZTGLBATAS, (Date{2026, 12, 8}));
  EXPECT_EQ(stored("BUDGET"), "10-12-202631-12-2026    2 31  0   0");
}

// Clearing DEFAULT on the first record leaves no default period row, so the limit stays empty and
// BUDGET is not rewritten.
TEST_F(Settings, NoDefaultPeriodRowLeavesThePeriodValuesEmpty) {
  {
    dbf::Area& a = open("LOGSETUP", "Logsetup");
    a.goTop();
    store::LOCK_REC();
    a.replace("DEFAULT", false);
    a.unlock();
    store::db().closeAll();
  }
  const std::string before = stored("BUDGET");
  ASSERT_TRUE(shell::loadSettings());
  EXPECT_TRUE(base::state().ZTGLBATAS.empty());
  EXPECT_EQ(stored("BUDGET"), before);
}
