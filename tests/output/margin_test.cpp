// "Set Margin Laser" against a real SETUP table: the row of this computer
// found by its whole key, written in the fixed layout the start-up reads,
// the run's settings changed with it.
#include <filesystem>

#include "platform/console/keys.h"
#include "output/margins.h"
#include "output_fixture.h"
#include "shell/period_values.h"
#include "base/runstate.h"
#include "store/catalogue.h"
#include "store/table_files.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

constexpr int kClearField = 25;  // Ctrl+Y

class MarginTest : public bjadi::testing::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    data_ = dir_ / "data";
    fs::create_directories(data_);
    store::db().closeAll();
    store::db().setStartDirectory(data_);
    store::db().setSearchPath({data_});
    base::state() = base::RunState{};
  }

  void createSetup() { store::createCatalogueTable(data_, *store::findTable("SETUP")); }

  void addRow(const std::string& key, const std::string& ket) {
    ASSERT_TRUE(store::BUKAFILE("SETUP", false, 5, "SETUP"));
    auto& setup = store::db().select("SETUP");
    setup.attachIndex("SETUP");
    store::APP_REC();
    setup.replace("SETUP", key);
    setup.replace("KET", ket);
    setup.unlock();
    store::db().closeAll();
  }

  // Every row as key -> KET, trailing blanks removed.
  std::vector<std::pair<std::string, std::string>> rows() {
    std::vector<std::pair<std::string, std::string>> out;
    EXPECT_TRUE(store::BUKAFILE("SETUP", false, 5, "SETUP"));
    auto& setup = store::db().select("SETUP");
    for (setup.goTop(); !setup.eof(); setup.skip()) {
      auto trim = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
      };
      out.emplace_back(trim(setup.str("SETUP")), trim(setup.str("KET")));
    }
    store::db().closeAll();
    return out;
  }

  // Types fields in screen order (portrait and landscape lines, then the
  // four margins), each value filling its mask so the cursor moves on by
  // itself: "0150" is 1.50.
  void typeFields(const std::vector<std::string>& values) {
    for (const auto& v : values) {
      keys_->type(kClearField);
      keys_->typeText(v);
    }
  }

  fs::path data_;
};

}  // namespace

TEST(MarginRow, KeyAndLayout) {
  EXPECT_EQ(output::marginRowKey("GUDANGPUSAT01"), "\xEEGUDANGPUS");
  EXPECT_EQ(output::marginRowKey("PC7"), "\xEEPC7");
  output::Margins m{1.5, 2.25, 0.5, 0.756, 60, 66};
  EXPECT_EQ(output::formatMarginRow(m), " 1.50 2.25 0.50 0.766066");
  output::Margins back = output::parseMarginRow(output::formatMarginRow(m));
  EXPECT_DOUBLE_EQ(back.right, 2.25);
  EXPECT_EQ(back.linesLandscape, 60);
  EXPECT_EQ(back.linesPortrait, 66);
  EXPECT_EQ(output::parseMarginRow("").linesPortrait, 0);
}

TEST_F(MarginTest, SavedRowIsThisComputersOwnAndReadsBackAsAtStartUp) {
  createSetup();
  const std::string mine = output::marginRowKey();
  std::string other = mine;
  other.back() = other.back() == 'Q' ? 'R' : 'Q';
  addRow(other, " 9.00 9.00 9.00 9.009999");
  // A longer name beginning with this one (possible only while it is short).
  const bool shortName = mine.size() < 10;
  if (shortName) addRow(mine + "X", " 8.00 8.00 8.00 8.008888");

  typeFields({"66", "60", "0150", "0225", "0050", "0075"});
  keys_->type(key::ENTER);  // "simpan"
  output::SETMGRN();

  const auto& s = base::state();
  EXPECT_DOUBLE_EQ(s.NLEFTMARGIN, 1.5);
  EXPECT_DOUBLE_EQ(s.NRIGHTMARGIN, 2.25);
  EXPECT_DOUBLE_EQ(s.NTOPMARGIN, 0.5);
  EXPECT_DOUBLE_EQ(s.NBOTTOMMARGIN, 0.75);
  EXPECT_EQ(s.NBARISLAND, 60);
  EXPECT_EQ(s.NBARISPORT, 66);

  auto after = rows();
  std::vector<std::pair<std::string, std::string>> expected = {{other, " 9.00 9.00 9.00 9.009999"}};
  if (shortName) expected.push_back({mine + "X", " 8.00 8.00 8.00 8.008888"});
  expected.push_back({mine, " 1.50 2.25 0.50 0.756066"});
  EXPECT_EQ(after, expected);
  // What the start-up makes of the row.
  shell::PrinterRow p = shell::unpackPrinterRow(after.back().second);
  EXPECT_DOUBLE_EQ(p.right, 2.25);
  EXPECT_EQ(p.linesLandscape, 60);
  EXPECT_EQ(p.linesPortrait, 66);

  // A second save rewrites the same row.
  typeFields({"70", "45", "0000", "0300", "0000", "0000"});
  keys_->type('s');
  output::SETMGRN();
  after = rows();
  ASSERT_EQ(after.size(), expected.size());
  EXPECT_EQ(after.back(), (std::pair<std::string, std::string>{mine, " 0.00 3.00 0.00 0.004570"}));
  EXPECT_DOUBLE_EQ(base::state().NRIGHTMARGIN, 3);
}

TEST_F(MarginTest, ExitKeepsEverythingAndEscReturnsToTheFields) {
  createSetup();
  typeFields({"66", "60", "0150", "0225", "0050", "0075"});
  keys_->type({key::ESC});  // back to the fields
  typeFields({"50"});
  keys_->type({key::PGDN, key::RIGHT, key::ENTER});  // "exit"
  output::SETMGRN();
  EXPECT_EQ(base::state().NBARISPORT, 70);
  EXPECT_EQ(base::state().NLEFTMARGIN, 0);
  EXPECT_TRUE(rows().empty());
}

TEST_F(MarginTest, WithoutASetupTableTheValuesHoldForThisRunOnly) {
  typeFields({"66", "60", "0150", "0225", "0050", "0075"});
  keys_->type(key::ENTER);
  output::SETMGRN();
  EXPECT_DOUBLE_EQ(base::state().NLEFTMARGIN, 1.5);
  EXPECT_EQ(base::state().NBARISPORT, 66);
  EXPECT_FALSE(fs::exists(data_ / "SETUP.dbf"));
  EXPECT_TRUE(store::db().aliases().empty());
}
