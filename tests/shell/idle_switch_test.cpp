// The idle screen (drawn, ended by a key that does nothing else, reached
// from the menu after NMENIT idle minutes) and the working-directory switch
// over real LOGSETUP rows and period directories.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>

#include "base/dates.h"
#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "shell/banner_font.h"
#include "shell/menu.h"
#include "base/runstate.h"
#include "shell/saver.h"
#include "store/access.h"
#include "demo_suite.h"

namespace fs = std::filesystem;
using namespace bjadi;

namespace {

// Keeps the six banner rows of every screen shown.
class BannerLog : public ScreenLog {
 public:
  void present(const console::Console& c) override {
    ScreenLog::present(c);
    std::array<std::string, shell::kBannerRows> rows;
    for (int r = 0; r < shell::kBannerRows; ++r) rows[r] = c.bytes(11 + r, 0, 79);
    frames.push_back(rows);
  }
  std::vector<std::array<std::string, shell::kBannerRows>> frames;
};

class IdleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    console::useHeadless();
    console::screen().setBackend(&log);
    shell::menuState() = shell::MenuState{};
    base::state() = base::RunState{};
    base::setToday(Date{2026, 12, 10});
  }
  void TearDown() override {
    releaseScreenLog();
    base::setToday({});
  }
  BannerLog log;
};

bool blankScreen(const std::string& text) { return text.find_first_not_of(" \n") == std::string::npos; }

}  // namespace

TEST_F(IdleScreen, TheBannerRunsRightToLeftUntilAKeyAndLeavesTheScreenAsItWas) {
  auto& con = console::screen();
  con.write(3, 5, "menu di bawahnya", 0x1E);
  con.setColor("gr+/b");
  con.showCursor(true);
  const console::Region before = con.saveScreen();
  for (int i = 0; i < 85; ++i) log.type(key::NONE);
  log.type('x');
  shell::SAVER("ab?");
  EXPECT_EQ(log.pending(), 0u);  // the ending key is used up
  ASSERT_EQ(log.frames.size(), 86u);
  // Frame n shows the strip moved n columns to the left, upper-cased; "?"
  // is drawn as the blank glyph.
  const auto strip = shell::bannerStrip("AB?");
  for (int n : {0, 80, 85})
    for (int r = 0; r < shell::kBannerRows; ++r) {
      std::string moved = strip[r].substr(n) + strip[r].substr(0, n);
      EXPECT_EQ(log.frames[n][r], moved.substr(0, 79)) << "frame " << n << " row " << r;
    }
  EXPECT_EQ(log.frames[80][0].substr(0, shell::bannerGlyph('A')[0].size()), shell::bannerGlyph('A')[0]);
  EXPECT_EQ(con.saveScreen().cells, before.cells);
  EXPECT_EQ(con.standard(), console::colorAttr("gr+/b"));
  EXPECT_TRUE(con.cursorVisible());
}

TEST_F(IdleScreen, AnEmptyTextShowsNothing) {
  log.type('x');
  shell::SAVER("");
  EXPECT_EQ(log.pending(), 1u);
  EXPECT_TRUE(log.frames.empty());
}

TEST_F(IdleScreen, TheMenuShowsItAfterNmenitIdleMinutes) {
  // NMENIT of 0.05 minutes: three idle seconds are allowed, the fourth
  // starts the idle screen. Each key::NONE is one second without a key.
  base::state().NMENIT = 0.05;
  std::vector<std::string> ran;
  auto run = [&](std::initializer_list<int> keys) {
    ran.clear();
    log.forget();
    log.type(keys);
    shell::menuLoop([&](std::string_view a) { ran.emplace_back(a); });
    EXPECT_EQ(log.pending(), 0u);
  };
  const int NONE = key::NONE, ESC = key::ESC, ENTER = key::ENTER;
  run({NONE, NONE, NONE, 'u', 'u', ESC, ESC, ENTER});
  EXPECT_EQ(ran, std::vector<std::string>{"MTSAG1"});
  EXPECT_FALSE(std::any_of(log.shots().begin(), log.shots().end(), blankScreen));

  // The idle screen comes up, runs two frames and is ended by "u", which
  // does nothing else: the next "u" opens MUTASI, the one after runs its entry.
  run({NONE, NONE, NONE, NONE, NONE, NONE, 'u', 'u', 'u', ESC, ESC, ENTER});
  EXPECT_EQ(ran, std::vector<std::string>{"MTSAG1"});
  auto blank = std::find_if(log.shots().begin(), log.shots().end(), blankScreen);
  ASSERT_NE(blank, log.shots().end());
  EXPECT_NE(std::find_if(blank, log.shots().end(),
                         [](const std::string& s) { return s.find("Mutasi Keluar Gudang") != std::string::npos; }),
            log.shots().end());
}

namespace {

// A period directory with a ledger file `file` whose first record has the
// date `first` (no record when empty).
void makeLedger(const fs::path& dir, const std::string& file, const Date& first) {
  fs::create_directories(dir);
  dbf::createTable(dir / (file + ".dbf"), {{"KODE", 'C', 10, 0}, {"TANGGAL", 'D', 8, 0}});
  if (first.empty()) return;
  auto& db = store::db();
  ASSERT_TRUE(store::BUKAFILE(file, false, 5, "LEDGER", dir.string()));
  ASSERT_TRUE(store::APP_REC());
  db.current().replace("TANGGAL", first);
  db.current().unlock();
  db.close("LEDGER");
}

class DirectorySwitch : public DemoSuite {
 protected:
  static void SetUpTestSuite() {
    DemoSuite::SetUpTestSuite();
    if (root().empty()) return;
    const fs::path data = root() / "data";
    console::useHeadless();
    store::db().closeAll();
    makeLedger(data / "2025-11", "Kstock", Date{2025, 11, 3});
    makeLedger(data / "ARSIP", "KSTOCK", Date{2024, 6, 15});
    makeLedger(data / "ARSIP2", "StockKP", Date{2023, 1, 2});
    makeLedger(data / "KOSONG", "Kstock", {});
    makeLedger(data / "KOSONG2", "stockkp", {});
    fs::create_directories(data / "TANPA");
    // Registered periods: one with its ledger, one whose directory is gone.
    ASSERT_TRUE(store::BUKAFILE("LOGSETUP", false, 5, {}, data.string()));
    dbf::Area& log = store::db().current();
    log.attachIndex((data / "Logsetup").string());
    for (auto [path, date] : {std::pair{"2025-11", Date{2025, 11, 30}}, std::pair{"2025-10", Date{2025, 10, 31}}}) {
      ASSERT_TRUE(store::APP_REC());
      log.replace("DEFAULT", false);
      log.replace("LOGEDPATH", path);
      log.replace("LOGEDDATE", date);
      log.unlock();
    }
    store::db().closeAll();
  }
  // The tables are found through the search path the run state gives.
  void SetUp() override {
    DemoSuite::SetUp();
    auto& s = base::state();
    s = base::RunState{};
    s._DRVDATA = (root() / "data").string() + "/";
    s.STP[13] = s._DRVDATA + "2026-12";
    s.STP14 = Date{2026, 12, 10};
    shell::applySearchPath();
  }
};

}  // namespace

TEST_F(DirectorySwitch, AcceptedDirectoriesMoveTheProgram) {
  struct Case {
    std::string keys, dir;
    Date date;
  };
  const Case cases[] = {
      {"2025-11\r", "2025-11", Date{2025, 11, 30}},          // registered: its LOGEDDATE
      {"arsip\r", "ARSIP", Date{2024, 6, 15}},               // not registered: the ledger's first date
      {"ARSIP2\r", "ARSIP2", Date{2023, 1, 2}},              // ... of a StockKP ledger
      {"2025-1?\r\x18\r", "2025-11", Date{2025, 11, 30}},  // the pick list from "2025-1", one down
  };
  for (const auto& c : cases) {
    SetUp();
    log->typeText(c.keys);
    EXPECT_TRUE(shell::GANTIDIR());
    const auto& s = base::state();
    EXPECT_EQ(s.STP[13], s._DRVDATA + c.dir) << c.keys;
    EXPECT_EQ(s.STP14, c.date) << c.keys;
    EXPECT_EQ(log->pending(), 0u) << c.keys;
    EXPECT_TRUE(store::db().aliases().empty());
    EXPECT_EQ(store::db().searchPath().at(1), fs::path(s.STP[13]));
  }
}

TEST_F(DirectorySwitch, RefusedDirectoriesKeepTheOperatorInTheField) {
  const std::pair<const char*, const char*> cases[] = {
      {"2025-1?\r\r", "Direktori salah (1)...."},  // picked from the list, but no ledger there
      {"2025-10\r", "Direktori salah (2)...."},  // registered, but no ledger there
      {"KOSONG\r", "Direktori salah (3)...."},   // a ledger without records
      {"KOSONG2\r", "Direktori salah (4)...."},
      {"TANPA\r", "Direktori salah (5)...."},
      {"ENTAH\r", "Direktori salah (5)...."},
      // Another installation's period, by a way out of the data root.
      {"../../LAIN/DATA/2026-12\r", "Direktori harus di dalam direktori data...."},
      {"2026-12/../..\r", "Direktori harus di dalam direktori data...."},
      {"/TMP\r", "Direktori harus di dalam direktori data...."},
  };
  for (auto [keys, message] : cases) {
    SetUp();
    log->typeText(keys);
    log->type({' ', key::ESC});  // the message's key, then Esc leaves the field
    shell::GANTIDIR();
    EXPECT_TRUE(log->saw(message)) << keys;
    EXPECT_EQ(log->pending(), 0u) << keys;
    EXPECT_EQ(base::state().STP[13], base::state()._DRVDATA + "2026-12") << keys;
    EXPECT_EQ(base::state().STP14, (Date{2026, 12, 10})) << keys;
  }
}

TEST_F(DirectorySwitch, TheBoxShowsTheCurrentPeriodAndEscChangesNothing) {
  log->type(key::ESC);
  shell::GANTIDIR();
  EXPECT_TRUE(log->saw(" GANTI DIREKTORI "));
  EXPECT_TRUE(log->saw("2026-12"));
  EXPECT_EQ(base::state().STP[13], base::state()._DRVDATA + "2026-12");
}
