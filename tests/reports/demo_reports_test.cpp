// The demo installation shows rows in every shipment, turnover, physical
// stock and purchase report: bjadi-admin demo, then each report through
// bjadi-admin report, read back for a listed item.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "store/run_command.h"

namespace {

using bjadi::testing::quoted;
using bjadi::testing::runCommand;
namespace fs = std::filesystem;

TEST(DemoReports, EveryReportShowsRows) {
  std::string tmpl = (fs::temp_directory_path() / "bjadi-demo-reports-XXXXXX").string();
  ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
  const fs::path dir = tmpl;
  const std::string admin = "cd " + quoted(dir) + " && BJADI_TODAY=2026-12-10 " +
                            fs::absolute(bjadi::testing::buildProgram("bjadi-admin")).string();
  auto made = runCommand(admin + " demo data --password Demo12345");
  ASSERT_EQ(made.exitCode, 0) << made.output;
  const std::string week = " --from 2026-12-01 --to 2026-12-10";
  const std::pair<const char*, std::string> reports[] = {
      {"d4", week},
      {"d42", week},
      {"d44", week + " --gudang GD01"},
      {"evkr", " --year 2026 --unit Q"},
      {"rms", " --branch P"},
      {"sfsk", " --branch P" + week},
      {"ksfsk", " --branch P" + week},
      {"lpbl", week},
      {"dpbl", week + " --values"},
      {"klaim3", week},
  };
  auto shows = [&](const char* name, const std::string& options, const char* listed) {
    const fs::path out = dir / (std::string(name) + ".txt");
    auto r = runCommand(admin + " report " + name + " data" + options + " --out " + quoted(out));
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.output;
    std::ifstream in(out, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(listed), std::string::npos) << name << ":\n" << text.str();
  };
  for (const auto& [name, options] : reports) shows(name, options, "BJ00");
  // The production result reports of the archive and the ledger, with their defaults.
  for (const auto& [name, listed] : {std::pair{"hp4", "AA620001"}, {"hp5", "C0001"}, {"evlhp", "C0001"}, {"evlhp2", "C0001"}})
    shows(name, "", listed);
  auto checked = runCommand(admin + " check data");
  EXPECT_EQ(checked.exitCode, 0) << checked.output;
  std::error_code ec;
  fs::remove_all(dir, ec);
}

}  // namespace
