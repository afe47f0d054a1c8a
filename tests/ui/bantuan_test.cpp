// The pick list over a real table on disk with an index.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "platform/dbf/dbf.h"
#include "ui/bantuan.h"
#include "screen_log.h"

using namespace bjadi;
using namespace bjadi::console;
using namespace bjadi::ui;
using namespace bjadi::base;
namespace fs = std::filesystem;

class BantuanTest : public testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("bjadi_bantuan_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    dbf::createTable(dir / "MASTBRJ.dbf", {{"KODE", 'C', 10, 0}, {"NAMA", 'C', 20, 0}, {"JUMLAH", 'N', 9, 0}});
    session.setStartDirectory(dir);
    session.use("MASTBRJ", false);
    dbf::Area& a = session.current();
    const char* rows[][2] = {{"B200", "BOTOL BESAR"}, {"A100", "AQUA GELAS"}, {"C300", "CUP KECIL"},
                             {"B100", "BOTOL KECIL"}, {"A200", "AQUA BOTOL"}};
    double n = 1;
    for (auto& r : rows) {
      ASSERT_TRUE(a.append());
      a.replace("KODE", r[0]);
      a.replace("NAMA", r[1]);
      a.replace("JUMLAH", n++);
      a.unlock();
    }
    a.createIndex(dir / "MASTBRJ1.ntx", "KODE");
    a.goTop();
    setSession(&session);
    keys = &useHeadless();
    screen().fill(0, 0, 24, 79, '.', 7);
  }
  void TearDown() override {
    setSession(nullptr);
    session.closeAll();
    fs::remove_all(dir);
  }
  std::string pick(std::string_view start = {}, int resultColumn = 1) {
    Value v = BANTUAN(8, 5, 18, 69, {"KODE", "NAMA", "JUMLAH"}, {"Kode", "Nama", "Jumlah"}, 0, resultColumn, start,
                      "gr+/br");
    return std::get<std::string>(v);
  }
  fs::path dir;
  dbf::Session session;
  Headless* keys = nullptr;
};

TEST_F(BantuanTest, IncrementalSearchUpperCasesAndEnterChooses) {
  keys->typeText("b1");
  keys->type(key::ENTER);
  EXPECT_EQ(pick(), "B100      ");
  EXPECT_EQ(screen().lastKey(), key::ENTER);
  EXPECT_EQ(screen().bytes(10, 5, 3), "...");  // the screen comes back
}

TEST_F(BantuanTest, StartTextMovementAndBackspace) {
  keys->type({key::DOWN, key::ENTER});
  EXPECT_EQ(pick("A2"), "B100      ");  // A200, then one down
  keys->typeText("c");
  keys->type({key::BS, key::ENTER});  // "BC" finds nothing; back to "B"
  EXPECT_EQ(pick("B"), "B100      ");
  keys->type({key::CTRL_PGDN, key::ENTER});
  EXPECT_EQ(pick(), "C300      ");
  Value qty = BANTUAN(8, 5, 18, 69, {"KODE", "JUMLAH"}, {}, 0, 2, "B2", "gr+/br");
  EXPECT_EQ(std::get<double>(qty), 1);  // Esc from the exhausted script: the record under the cursor
}

TEST_F(BantuanTest, EscReturnsTheRecordUnderTheCursorAndNoMatchIsPastTheEnd) {
  keys->type({key::DOWN, key::ESC});
  EXPECT_EQ(pick("B1"), "B200      ");
  EXPECT_EQ(screen().lastKey(), key::ESC);
  keys->typeText("x");
  keys->type(key::ENTER);
  EXPECT_EQ(pick(), "          ");  // nothing begins with X: the empty row
  keys->type(key::ENTER);
  EXPECT_EQ(pick("Z"), "C300      ");  // a start text not found: the last record
}

TEST_F(BantuanTest, ListShowsHeadingsRowsAndTheSearchLine) {
  ScreenLog log;
  screen().setBackend(&log);
  BANTUAN(8, 5, 18, 69, {"KODE", "NAMA"}, {"Kode", "Nama"}, 0, 1, "A", "gr+/br");
  screen().setBackend(keys);
  EXPECT_NE(log.last().find("Kode       Nama"), std::string::npos) << log.last();
  EXPECT_NE(log.last().find("A100       AQUA GELAS"), std::string::npos) << log.last();
  EXPECT_NE(log.last().find("C300       CUP KECIL"), std::string::npos) << log.last();
  EXPECT_NE(log.last().find("Dicari :A"), std::string::npos) << log.last();
}

// A box 26 columns wide (5..30) shows KODE (10) alone: NAMA (20) does not fit
// beside it. The list pans to keep the current column in view.
TEST_F(BantuanTest, ColumnsWiderThanTheBoxPanWithTheCurrentColumn) {
  ScreenLog log;
  screen().setBackend(&log);
  log.type({key::RIGHT, key::END, key::LEFT, key::HOME, key::END, key::CTRL_LEFT, key::CTRL_RIGHT, key::ENTER});
  std::vector<uint8_t> kodeAttrs;
  Value v = BANTUAN(8, 5, 18, 30, {"KODE", "NAMA", "JUMLAH"}, {"Kode", "Nama", "Jumlah"}, 0, 1, "A1",
                    "gr+/br,w+/r");
  screen().setBackend(keys);
  EXPECT_EQ(std::get<std::string>(v), "A100      ");
  ASSERT_EQ(log.shown.size(), 8u);
  auto shows = [&](size_t wait, const std::string& heading, const std::string& value) {
    return log.row(wait, 8).find(heading) != std::string::npos && log.row(wait, 10).find(value) != std::string::npos;
  };
  EXPECT_TRUE(shows(0, "Kode", "A100"));    // first column
  EXPECT_FALSE(shows(0, "Nama", "AQUA"));
  EXPECT_TRUE(shows(1, "Nama", "AQUA GELAS"));  // Right: NAMA scrolls in
  EXPECT_FALSE(shows(1, "Kode", "A100"));
  EXPECT_TRUE(shows(2, "Jumlah", "2"));     // End: the last column
  EXPECT_FALSE(shows(2, "Nama", "AQUA"));
  EXPECT_TRUE(shows(3, "Nama", "AQUA GELAS"));  // Left
  EXPECT_TRUE(shows(4, "Kode", "A100"));    // Home: the first column again
  EXPECT_TRUE(shows(5, "Jumlah", "2"));     // End
  EXPECT_TRUE(shows(6, "Nama", "AQUA GELAS"));  // Ctrl+Left pans one column
  EXPECT_TRUE(shows(7, "Jumlah", "2"));     // Ctrl+Right pans back
}

TEST_F(BantuanTest, OnlyTheCurrentCellIsHighlighted) {
  struct Cells : Headless {
    uint8_t current = 0, beside = 0, below = 0;
    int readKey(double) override {
      current = screen().cell(10, 5).attr;
      beside = screen().cell(10, 16).attr;
      below = screen().cell(11, 5).attr;
      return key::ESC;
    }
  } cells;
  screen().setBackend(&cells);
  BANTUAN(8, 5, 18, 69, {"KODE", "NAMA"}, {}, 0, 1, "A", "gr+/br,w+/r");
  screen().setBackend(keys);
  EXPECT_EQ(cells.current, makeAttr(15, 4));  // the enhanced pair
  EXPECT_EQ(cells.beside, makeAttr(14, 5));   // the standard pair
  EXPECT_EQ(cells.below, makeAttr(14, 5));
}
