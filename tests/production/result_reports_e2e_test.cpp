// The production result reports from the menu to the viewer in the real program
// on the demo installation: LRHP refuses a warehouse chosen twice and shows
// the chosen ones as columns; RNPBR's twenty fields, its output choice; the
// lists per date; and who may see the receipts per job (HP2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo_installation.h"
#include "tmux_session.h"

namespace {

const char* const kPrinterChoice = "Laporan Mau Dicetak Ke";

// From the main menu to entry `entry` of "HASIL PRODUKSI".
::testing::AssertionResult openEntry(TmuxSession& t, int entry, const std::string& form) {
  if (auto r = pressAndSee(t, {"M-l"}, "HASIL PRODUKSI"); !r) return r;
  if (auto r = pressAndSee(t, {"Down", "Down", "Down", "Enter"}, "Rekap NPBR per Gudang"); !r) return r;
  std::vector<std::string> keys(static_cast<size_t>(entry), "Down");
  keys.push_back("Enter");
  return pressAndSee(t, keys, form);
}

TEST(ResultReportsE2E, FromTheMenuToTheViewer) {
  DemoInstallation demo{"bjadi-e2e-lrhp"};
  std::string out;
  ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  {
    TmuxSession t(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
    ASSERT_TRUE(openEntry(t, 13, "REKAP LHP per GUDANG"));
    ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "GD02", "GD02"}, "Gudang GD02 sudah dipilih"));
    // A full field moves on by itself: six fields left, the last Enter ends the form.
    t.send({"Space", "GD01"});
    t.send(std::vector<std::string>(5, "Enter"));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, kPrinterChoice));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Halaman : 1/"));
    // The first 80 columns: the total, the other warehouses, GD02.
    EXPECT_TRUE(shows(t, "JUMLAH    GD LAIN       GD02"));
    EXPECT_TRUE(shows(t, "BJ0035     ROTI KERING PANDAN 100 GR            7.50       0.00       2.50"));
  }
  {
    TmuxSession t(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
    ASSERT_TRUE(openEntry(t, 14, "REKAP NPBR per GUDANG"));
    ASSERT_TRUE(shows(t, "Gudang 10 :           Gudang 20 :"));
    std::vector<std::string> keys = {"Enter", "Enter", "GD01"};  // and on to the second warehouse
    keys.insert(keys.end(), 19, "Enter");
    ASSERT_TRUE(pressAndSee(t, keys, "Output laporan"));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, kPrinterChoice));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Halaman : 1/"));
    EXPECT_TRUE(shows(t, "BJ0001     BISKUIT COKLAT 100 GR                  24          0         24"));
  }
  // The lists per date: the form's defaults take today.
  const std::tuple<int, const char*, const char*> lists[] = {
      {9, "HASIL PRODUKSI per TANGGAL", "   1 LHPD000001      10-12-2026 BJ0035"},
      {10, "SURAT JALAN per TANGGAL", "   1 JUAL+ SJ-P000001      10-12-2026 BJ0038"}};
  for (const auto& [entry, form, line] : lists) {
    TmuxSession t(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
    ASSERT_TRUE(openEntry(t, entry, form));
    t.send(std::vector<std::string>(4, "Enter"));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, kPrinterChoice));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Halaman : 1/"));
    EXPECT_TRUE(shows(t, line));
  }
  // The receipts per job sign in again: an operator without a branch is
  // refused, the head office's clerk (branch P) reads branch P's ledger.
  {
    TmuxSession t(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
    ASSERT_TRUE(openEntry(t, 1, "OPERATOR YANG DIIJINKAN"));
    ASSERT_TRUE(pressAndSee(t, {"1001", "Enter"}, "ADMINISTRATOR"));
    ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "Program ini khusus untuk pusat"));
    ASSERT_TRUE(pressAndSee(t, {"Space", "Enter"}, "OPERATOR YANG DIIJINKAN"));  // back on the menu entry
    ASSERT_TRUE(pressAndSee(t, {"6001", "Enter"}, "DWI LESTARI"));
    ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "HASIL PRODUKSI per JOB"));
    t.send(std::vector<std::string>(4, "Enter"));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, kPrinterChoice));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Halaman : 1/"));
    EXPECT_TRUE(shows(t, "REKAP HASIL PRODUKSI JOB :"));
    EXPECT_TRUE(shows(t, " 1 JP0000101 BJ0035     ROTI KERING PANDAN 1       120    5.00"));
  }
}

}  // namespace
