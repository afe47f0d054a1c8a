// The arrival recapitulation from the menu to its workbook in the real
// program on the demo installation: the head office's clerk signs in, opens
// "Laporan", "Kartu Stock", "New Mutasi Barang", signs in for the report,
// takes the form's defaults (this month) and gets the workbook's name; the
// workbook holds the demo's shipment to Surabaya as arrived and the second
// one as under way.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "demo_installation.h"
#include "tmux_session.h"

namespace {

namespace fs = std::filesystem;

TEST(BranchReportsE2E, ArrivalRecapitulationWorkbookFromTheMenu) {
  DemoInstallation demo{"bjadi-e2e-arrival"};
  std::string out;
  ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  demo.env.push_back("BJADI_OPENER=true");
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"6001", "Enter"}, "DWI LESTARI"));
  ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "Bln Proses"));
  ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Lap pengiriman"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "New Mutasi Barang"));
  ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"},
                          "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"6001", "Enter"}, "DWI LESTARI"));
  ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "NEW REKAP MUTASI 2"));
  // A warehouse the installation does not have is refused.
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "XX99"}, "Gudang XX99 tidak terdaftar"));
  ASSERT_TRUE(pressAndSee(t, {"Space", "GD01", "Enter", "Enter", "Enter"},
                          "File Excel : "));
  std::vector<fs::path> books;
  for (const auto& e : fs::directory_iterator(demo.dir() / "tmplap"))
    if (e.path().filename().string().rfind("MTNEW", 0) == 0 && e.path().extension() == ".xlsx")
      books.push_back(e.path());
  ASSERT_EQ(books.size(), 1u);
  std::string sheet, strings;
  ASSERT_EQ(runCommand("unzip -p " + shellQuote(books[0].string()) + " xl/worksheets/sheet1.xml", &sheet), 0);
  ASSERT_EQ(runCommand("unzip -p " + shellQuote(books[0].string()) + " xl/sharedStrings.xml", &strings), 0);
  for (const char* text : {"NEW REKAPITULASI MUTASI BARANG", "From : 01-12-2026 To 10-12-2026",
                           "KIRIMAN SUDAH SAMPAI (CARTON)", "BJ0031", "GD01"})
    EXPECT_NE(strings.find(text), std::string::npos) << text;
  // KS-0000001 (96 pieces of BJ0031, 24 a carton) arrived at Surabaya (AG),
  // KS-0000002 (48) is under way there (O), on the same row.
  std::smatch arrived;
  ASSERT_TRUE(std::regex_search(sheet, arrived, std::regex("<c r=\"AG(\\d+)\"[^>]*><v>4</v>"))) << sheet;
  EXPECT_TRUE(std::regex_search(sheet, std::regex("<c r=\"O" + arrived[1].str() + "\"[^>]*><v>2</v>")));
  // The form comes back for the next run.
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "NEW REKAP MUTASI 2"));
}

}  // namespace
