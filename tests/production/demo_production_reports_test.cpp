// bjadi-admin report for the production reports per job, per warehouse and
// per date over the demo installation: each file read back for its rows with
// the default dates, the damaged-goods recap's workbook unzipped, and what
// the forms refuse refused with no file left.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_installation.h"
#include "store/run_command.h"

namespace {

using bjadi::testing::quoted;
using bjadi::testing::runCommand;
namespace fs = std::filesystem;

// Reads the file as bytes, and a missing file gives an empty string, so the searches below fail
// instead of throwing.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DemoProductionReports, EachReportReadBackFromItsFile) {
  DemoInstallation demo{"bjadi-demo-production"};
  std::string made;
  ASSERT_EQ(demo.install("1001", "rahasia1", &made), 0) << made;
  const fs::path dir = demo.dir();
  // Every command runs from the installation directory with BJADI_TODAY fixed, which sets the
  // default report dates the expected lines depend on.
  const std::string admin =
      "cd " + quoted(dir) + " && BJADI_TODAY=" + DemoInstallation::kToday + " " + demo.admin();
  // The report, its options, and a line its file holds.
  const std::tuple<const char*, const char*, const char*> reports[] = {
      {"hp2", "--branch P", " 1 JP0000101 BJ0035     ROTI KERING PANDAN 1       120    5.00"},
      {"hp2", "--branch P --job JP0000102 --detail", "JP0000102 LHPD000002 BJ0035"},
      {"lrhp", "--gudang GD02,GD01",
       "   1 BJ0035     ROTI KERING PANDAN 100 GR            7.50       0.00       2.50       5.00"},
      {"rnpbr", "", "   1 BJ0001     BISKUIT COKLAT 100 GR                  24         24"},
      {"rekaphp", "--gudang GD02", "   1 LHPD000002      10-12-2026 BJ0035"},
      {"sjkirim", "", "   1 JUAL+ SJ-P000001      10-12-2026 BJ0038"},
      {"elhp", "--from 2026-12-01", "   1 LHPD000003  07-12-2026 10-12-2026    3"},
  };
  // Both hp2 runs write hp2.txt, and each is checked right after its own run.
  for (const auto& [name, options, line] : reports) {
    const fs::path out = dir / (std::string(name) + ".txt");
    auto r = runCommand(admin + " report " + name + " data " + options + " --out " + quoted(out));
    ASSERT_EQ(r.exitCode, 0) << name << ": " << r.output;
    const std::string text = read(out);
    EXPECT_NE(text.find(line), std::string::npos) << name << " " << options << ":\n" << text;
  }
  EXPECT_EQ(read(dir / "lrhp.txt").find("FA00000001"), std::string::npos);  // no "FA" receipt in the recap

  const fs::path book = dir / "npbr.xlsx";
  // The same report sent to an .xlsx name produces a workbook, whose sheet and shared strings are
  // unzipped and searched.
  auto r = runCommand(admin + " report rnpbr data --gudang GD01 --out " + quoted(book));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto sheet = runCommand("unzip -p " + quoted(book) + " xl/worksheets/sheet1.xml");
  const auto strings = runCommand("unzip -p " + quoted(book) + " xl/sharedStrings.xml");
  EXPECT_NE(strings.output.find("REKAP NPBR per GUDANG"), std::string::npos) << strings.output;
  EXPECT_NE(strings.output.find("BISKUIT COKLAT 100 GR"), std::string::npos) << strings.output;
  EXPECT_NE(sheet.output.find("<v>36</v>"), std::string::npos) << sheet.output;  // 24 + 12 pieces

  // The refusals cover a warehouse named twice (even in lowercase), an unknown warehouse, more
  // than eight warehouses, hp2 without a branch, an unknown code, and an end date before the
  // start.
  const std::pair<std::string, const char*> refused[] = {
      {"lrhp data --gudang GD01,GD02,gd01", "Gudang GD01 sudah dipilih"},
      {"rnpbr data --gudang GD01,ZZ99", "Gudang ZZ99 tidak terdaftar"},
      {"lrhp data --gudang GD01,GD02,GD03,GD04,GD05,GD06,GD07,GD08,GD09", "paling banyak 8 gudang"},
      {"hp2 data", "Program ini khusus untuk pusat"},
      {"rekaphp data --kode ZZ", "Kode ZZ tidak terdaftar"},
      {"sjkirim data --from 2026-12-10 --to 2026-12-01", "Tanggal salah"},
  };
  // Each refusal must exit with 2, print its message and leave no output file.
  for (const auto& [words, message] : refused) {
    const fs::path out = dir / "refused.txt";
    auto no = runCommand(admin + " report " + words + " --out " + quoted(out));
    EXPECT_EQ(no.exitCode, 2) << words;
    EXPECT_NE(no.output.find(message), std::string::npos) << words << ": " << no.output;
    EXPECT_FALSE(fs::exists(out)) << words;
  }
}

}  // namespace
