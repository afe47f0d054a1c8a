// Series names, page tables on disk, reading and deleting them.
#include <fstream>

#include "platform/dbf/dbf.h"
#include "output/series.h"
#include "output_fixture.h"

using namespace bjadi;
using bjadi::testing::ReportTest;
namespace fs = std::filesystem;

TEST_F(ReportTest, NamesSkipTakenBasesAndEndWhenAllAreTaken) {
  fs::create_directories(dir_);
  for (const char* taken : {"X011.dbf", "x021.DBF", "X031.dbf", "X041.dbf", "X051.dbf", "Z011.dbf"})
    std::ofstream(dir_ / taken) << "";
  EXPECT_EQ(output::LCIPTAFILE(), (dir_ / "X06").string());
  EXPECT_EQ(output::CREATETEMPLETE(), (dir_ / "Z021").string());

  for (int i = 0; i < 100; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "X%02d1.dbf", i);
    std::ofstream(dir_ / name) << "";
  }
  keys_->type(key::ENTER);
  EXPECT_EQ(output::LCIPTAFILE(), "");
  EXPECT_EQ(keys_->pending(), 0u);  // the message waited for its key
  EXPECT_THROW(output::BUATLAPORAN("1", 1, true, "lapor"), std::invalid_argument);
}

TEST_F(ReportTest, PageTablesHoldTheLinesAndAreDeletedAsASeries) {
  std::string base = writeSeries({{{"HEADING", "C"}, {"line one   ", "Ny"}},
                                  {{"HEADING", "C"}},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {},
                                  {{"page ten", "S"}}});
  EXPECT_EQ(console::screen().bytes(24, 65, 15), "   Halaman : 10");

  store::db().use((base + "1.dbf"), false, "check");
  const auto& fields = store::db().current().fields();
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].name, "LAP");
  EXPECT_EQ(fields[0].width, 500);
  EXPECT_EQ(fields[1].name, "DETEK");
  EXPECT_EQ(fields[1].width, 20);
  EXPECT_EQ(fields[2].name, "DTFONT");
  EXPECT_EQ(fields[2].type, 'N');
  EXPECT_EQ(fields[2].width, 2);
  store::db().close("check");

  auto page1 = output::readPage(base, 1);
  ASSERT_EQ(page1.size(), 2u);
  EXPECT_EQ(page1[1].lap, "line one");
  EXPECT_EQ(page1[1].detek, "Ny");
  EXPECT_EQ(page1[1].dtfont, 0);
  ASSERT_EQ(output::readPage(base, 10).size(), 1u);
  EXPECT_TRUE(fs::exists(base + "10.dbf"));

  std::ofstream(dir_ / "X01_pdf.pdf") << "kept";
  std::ofstream(dir_ / "X021.dbf") << "other series";
  output::deleteSeries(base);
  EXPECT_FALSE(fs::exists(base + "1.dbf"));
  EXPECT_FALSE(fs::exists(base + "10.dbf"));
  EXPECT_TRUE(fs::exists(dir_ / "X01_pdf.pdf"));
  EXPECT_TRUE(fs::exists(dir_ / "X021.dbf"));
}
