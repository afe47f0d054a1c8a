// A stock count end to end through the real program in a terminal: a tag
// entered, the snapshot taken, the variance saved as a text file, the
// adjustment run and the stock card read back; then the tables and
// `bjadi-admin check`.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "demo_test.h"
#include "e2e_text.h"
#include "period_tables.h"
#include "platform/dbf/dbf.h"
#include "tmux_session.h"
#include "base/value.h"

namespace fs = std::filesystem;
namespace dbf = bjadi::dbf;
using bjadi::base::trim;

namespace {

class CountE2E : public DemoTest {
 protected:
  CountE2E() : DemoTest("bjadi-count-e2e") {}
  ::testing::AssertionResult signInAgain(TmuxSession& t) {
    if (auto r = enterNik(t, "1001"); !r) return r;
    t.send({"rahasia1", "Enter"});
    return ::testing::AssertionSuccess();
  }
};

TEST_F(CountE2E, TagSnapshotVarianceAdjustmentAndTheStockCard) {
  ASSERT_EQ(balance("BJ0051", "GD03"), 108);
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));

  // " Input ", "STOCK OPNAME", "Input Tag": the next number after the demo's
  // three tags, today's date; one line of two boxes of BJ0051 in GD03.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "STOCK OPNAME"));
  ASSERT_TRUE(pressAndSee(t, {"T"}, "Rekap Stock per Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"I"}, "Input Tag Stock Opname"));
  ASSERT_TRUE(shows(t, "0000000004"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter"}, "KODE"));
  // A code not on file is refused; the key that closes the refusal is the
  // first of the code typed again, and Enter then passes over the name.
  ASSERT_TRUE(pressAndSee(t, {"BJ0017X", "Enter"}, "Kode BJ0017X tidak terdaftar"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0051", "Enter"}, "BISKUIT STROBERI"));
  t.send({"GD03", "RAK9", "Enter", "2", "Enter", "0", "Enter", "0", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(shows(t, "       24"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "yakin akan disimpan"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "0000000005"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Rekap Stock per Gudang"));

  // "Rekap Stock per Gudang" at today's date.
  t.send({"R"});
  ASSERT_TRUE(signInAgain(t));
  ASSERT_TRUE(shows(t, "SEBAGAI ACUAN STOCK OPNAME"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Yakin akan dijalankan proses Rekap Stock per Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "Rekap Stock per Gudang"));

  // "Variance" per warehouse for the item, saved as a text file.
  ASSERT_TRUE(pressAndSee(t, {"V"}, "Laporn G)lobal, P)er Barang"));
  ASSERT_TRUE(pressAndSee(t, {"P"}, "SEMUA GDNG"));
  t.send({"BJ0051", "Enter", "GD03", "Enter", "Enter", "Enter", "Enter"});
  saveAsText(t, "VARIAN");
  ASSERT_TRUE(shows(t, "Laporn G)lobal, P)er Barang"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Rekap Stock per Gudang"));

  // "Ajustmen" for the item in GD03 at today's date.
  t.send({"A"});
  ASSERT_TRUE(signInAgain(t));
  ASSERT_TRUE(shows(t, "TANGGAL STOCK OPNAME"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0051", "Enter", "GD03", "Enter"}, "Yakin Tanggal Sudah Betul (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "Ajusment selesai, 1 baris ditulis"));
  t.send({"Enter", "Escape"});

  // "Laporan", "Kartu Stock", "Per Gudang" for the item in GD03.
  ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Per Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"K", "P"}, "KARTU  STOCK"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0051", "Enter", "Enter", "GD03", "Enter", "Enter", "Enter", "Enter"},
                          "Output Laporan"));
  t.send({"Enter"});
  saveAsText(t, "KARTU");
  ASSERT_TRUE(shows(t, "Baris/Halaman : 55"));
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();

  const std::string variance = fileText(dir / "out" / "VARIAN.txt");
  EXPECT_NE(variance.find("VARIANCE DATA STOCK KOMPUTER vs DATA STOCK FISIK"), std::string::npos) << variance;
  EXPECT_NE(variance.find("   1 BJ0051     BISKUIT STROBERI"), std::string::npos) << variance;
  EXPECT_NE(variance.find("GD03        108         24        -84"), std::string::npos) << variance;

  const std::string card = fileText(dir / "out" / "KARTU.txt");
  EXPECT_NE(card.find("STOP20261210"), std::string::npos) << card;
  EXPECT_NE(card.find("STOP20261210         Stock Opnam 10-12-20       -84         0        24"), std::string::npos) << card;
  EXPECT_NE(card.find("Master ->         24"), std::string::npos) << card;
  EXPECT_EQ(balance("BJ0051", "GD03"), 24);
  int snapshot = 0;
  eachRow("STO_OP", [&](dbf::Area&) { ++snapshot; });
  EXPECT_GT(snapshot, 0);
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}

}  // namespace
