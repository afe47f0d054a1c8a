// Series names, page tables on disk, reading and deleting them.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/dbf/dbf.h"
#include "output/series.h"
#include "output_fixture.h"

using namespace bjadi;
using bjadi::testing::ReportTest;
namespace fs = std::filesystem;

TEST_F(ReportTest, NamesSkipTakenBasesAndEndWhenAllAreTaken) {
  fs::create_directories(dir_);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(output::LCIPTAFILE(), (dir_ / ("X0" + std::to_string(i))).string());
  // Pages of a program that no longer runs do not keep their name.
  for (const char* left : {"x061.DBF", "X0612.dbf", "Z011.dbf", "Z011.ntx"}) std::ofstream(dir_ / left) << "";
  std::ofstream(dir_ / "X06-laporan.pdf") << "kept";
  EXPECT_EQ(output::LCIPTAFILE(), (dir_ / "X06").string());
  EXPECT_EQ(output::CREATETEMPLETE(), (dir_ / "Z011").string());
  for (const char* gone : {"x061.DBF", "X0612.dbf", "Z011.dbf", "Z011.ntx"}) EXPECT_FALSE(fs::exists(dir_ / gone));
  EXPECT_TRUE(fs::exists(dir_ / "X06-laporan.pdf"));

  for (int i = 7; i <= 100; ++i) EXPECT_FALSE(output::LCIPTAFILE().empty()) << i;
  keys_->type(key::ENTER);
  EXPECT_EQ(output::LCIPTAFILE(), "");
  EXPECT_EQ(keys_->pending(), 0u);  // the message waited for its key
  // A name given back is free again; its lock file goes with it.
  output::deleteSeries((dir_ / "X03").string());
  EXPECT_FALSE(fs::exists(dir_ / "X03.lck"));
  EXPECT_EQ(output::LCIPTAFILE(), (dir_ / "X03").string());
  EXPECT_THROW(output::BUATLAPORAN("1", 1, true, "lapor"), std::invalid_argument);
  for (int i = 0; i < 100; ++i) output::releaseName((dir_ / ("X" + std::to_string(i / 10) + std::to_string(i % 10))).string());
  output::deleteScratch((dir_ / "Z011").string());
}

// A workstation killed while it holds report names (all hundred, each with
// a page) keeps none: while it runs every name is refused, once it is
// killed the first name is taken over and its page removed.
TEST_F(ReportTest, NamesOfAKilledProgramAreTakenOverWithTheirPages) {
  fs::create_directories(dir_);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    bool all = true;
    for (int i = 0; i < 100; ++i) {
      const std::string base = output::LCIPTAFILE();
      all = all && !base.empty() && output::BUATLAPORAN(base + "1", 1, true, "lapor");
      store::db().close("lapor");
    }
    const char said = all ? 'y' : 'n';
    if (::write(ready[1], &said, 1) != 1) ::_exit(1);
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(said, 'y');
  EXPECT_EQ(seriesFiles(), 100);
  keys_->type(key::ENTER);
  EXPECT_EQ(output::LCIPTAFILE(), "");

  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  const std::string base = output::LCIPTAFILE();
  EXPECT_EQ(base, (dir_ / "X01").string());
  EXPECT_FALSE(fs::exists(dir_ / "X011.dbf"));
  EXPECT_EQ(seriesFiles(), 99);  // the others go when their names are taken again
  output::deleteSeries(base);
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
