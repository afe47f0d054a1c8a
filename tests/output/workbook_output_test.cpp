// A finished workbook left for the operator: saved under a new name in the
// report directory, handed to the opener as one argument, its name shown.
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/sheet/opener.h"
#include "output/workbook_output.h"
#include "output_fixture.h"

using namespace bjadi;
namespace fs = std::filesystem;

namespace {

class WorkbookOutputTest : public bjadi::testing::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    fs::create_directories(dir_ / "bin");
    for (const char* v : {"BJADI_OPENER", "DISPLAY", "WAYLAND_DISPLAY", "PATH"}) {
      const char* old = std::getenv(v);
      saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
      if (std::string(v) != "PATH") ::unsetenv(v);
    }
    book_.setText("A1", "LAPORAN");
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_)
      value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
    ReportTest::TearDown();
  }

  // An opener that writes its arguments, each ended by a NUL byte, to
  // `record` and nothing else.
  fs::path writeOpener(const std::string& name, const fs::path& record) {
    fs::path script = dir_ / "bin" / name;
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" << record.string()
                          << ".part'\n/bin/mv '" << record.string() << ".part' '" << record.string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
    return script;
  }

  // The opener runs on its own: wait (boundedly) for what it wrote.
  static std::vector<std::string> recorded(const fs::path& record) {
    for (int i = 0; i < 200 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::vector<std::string> args;
    std::string all = slurp(record);
    for (size_t start = 0, end; (end = all.find('\0', start)) != std::string::npos; start = end + 1)
      args.push_back(all.substr(start, end - start));
    return args;
  }

  // The message: the whole path, or its end when the line is too short.
  static std::string shownName(const fs::path& file) {
    std::string name = file.string();
    return "File Excel : " + (name.size() > 67 ? "..." + name.substr(name.size() - 64) : name);
  }

  sheet::Workbook book_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

TEST_F(WorkbookOutputTest, TheOpenerGetsExactlyTheNewFileAsOneArgument) {
  const fs::path reports = dir_ / "laporan 'gudang' \"pusat\" $HOME";
  ::setenv("BJADI_REPORT_DIR", reports.c_str(), 1);
  const fs::path record = dir_ / "args";
  ::setenv("BJADI_OPENER", writeOpener("open-sheet", record).c_str(), 1);

  auto first = output::leaveWorkbookOpen(book_, "KARTU");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parent_path(), reports);
  EXPECT_EQ(first->extension(), ".xlsx");
  EXPECT_EQ(first->filename().string().rfind("KARTU-", 0), 0u);
  EXPECT_GT(fs::file_size(*first), 0u);
  EXPECT_EQ(recorded(record), std::vector<std::string>{first->string()});
  EXPECT_TRUE(keys_->saw(shownName(*first))) << keys_->all();

  fs::remove(record);
  auto second = output::leaveWorkbookOpen(book_, "KARTU");
  ASSERT_TRUE(second);
  EXPECT_NE(*second, *first);  // a new name; the first file stays
  EXPECT_TRUE(fs::exists(*first));
  EXPECT_EQ(recorded(record), std::vector<std::string>{second->string()});
}

TEST_F(WorkbookOutputTest, WithoutOpenerOrDisplayNothingStartsButTheNameIsShown) {
  // xdg-open is there, but without a display it must not be started.
  const fs::path record = dir_ / "xdg-args";
  writeOpener("xdg-open", record);
  ::setenv("PATH", (dir_ / "bin").c_str(), 1);
  EXPECT_FALSE(sheet::openerCommand());
  auto file = output::leaveWorkbookOpen(book_, "MUTASI");
  ASSERT_TRUE(file);
  EXPECT_TRUE(fs::exists(*file));
  EXPECT_TRUE(keys_->saw(shownName(*file))) << keys_->all();
  EXPECT_FALSE(fs::exists(record));

  // The same desktop opener with a display is used.
  ::setenv("DISPLAY", ":7", 1);
  auto shown = output::leaveWorkbookOpen(book_, "MUTASI");
  ASSERT_TRUE(shown);
  EXPECT_EQ(recorded(record), std::vector<std::string>{shown->string()});
}

TEST_F(WorkbookOutputTest, AWorkbookThatCannotBeWrittenStartsNothingAndSaysNothing) {
  std::ofstream(dir_ / "plain-file") << "x";
  ::setenv("BJADI_REPORT_DIR", (dir_ / "plain-file" / "tmplap").c_str(), 1);
  const fs::path record = dir_ / "args";
  ::setenv("BJADI_OPENER", writeOpener("open-sheet", record).c_str(), 1);
  EXPECT_FALSE(output::leaveWorkbookOpen(book_, "KARTU"));
  EXPECT_EQ(keys_->exhaustedCount(), 0);  // no message waited for a key
  EXPECT_EQ(keys_->all(), "");
  EXPECT_FALSE(fs::exists(record));
}
