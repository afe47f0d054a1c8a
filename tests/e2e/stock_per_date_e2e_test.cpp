// The stock per date of one warehouse from the menu to the viewer, in the
// real program on a demo installation.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "demo_installation.h"
#include "tmux_session.h"

namespace {

TEST(StockPerDateE2E, FromTheMenuToTheViewer) {
  DemoInstallation demo{"bjadi-e2e-stp"};
  std::string out;
  ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
  ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Lap pengiriman"));
  ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Enter"}, "Stock per Tanggal per Gudang"));
  // The report signs the operator in again.
  ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Down", "Enter"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(enterNik(t, "1001"));
  ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "Stock per Tanggal : "));
  ASSERT_TRUE(pressAndSee(t, {"BJ0021", "Enter"}, "Kode Barang : BJ0021"));
  t.send({"Enter"});
  ASSERT_TRUE(pressAndSee(t, {"GD01", "Enter"}, "Kode Gudang : GD01"));
  // The two dates as they are (today), one field at a time.
  for (int i = 0; i < 3 && t.screen().find("Output laporan") == std::string::npos; ++i) {
    t.send({"Enter"});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
  }
  ASSERT_TRUE(pressAndSee(t, {"t"}, "Laporan Mau Dicetak Ke"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Halaman : 1/1"));
  const std::string s = t.screen();
  EXPECT_NE(s.find("STOCK Per TANGGAL"), std::string::npos) << s;
  EXPECT_NE(s.find("Per Tanggal 10-12-2026"), std::string::npos) << s;
  // The opening balance of 24 cartons of 24 pieces, nothing moved since.
  EXPECT_NE(s.find("BJ0021     GD01 BISKUIT KACANG 100 G BJ00         576      24.00"), std::string::npos) << s;
  EXPECT_NE(s.find("** T O T A L **         576"), std::string::npos) << s;
}

}  // namespace
