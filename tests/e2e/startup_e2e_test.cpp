// Start-up, sign-in and exit of the real program on a demo installation.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "demo_installation.h"
#include "tmux_session.h"

namespace fs = std::filesystem;

namespace {

class StartupE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
    ASSERT_NE(out.find("NIK 1001"), std::string::npos) << out;
    ASSERT_NE(out.find("password: rahasia1"), std::string::npos) << out;
  }

  DemoInstallation demo{"bjadi-e2e"};
};

}  // namespace

TEST_F(StartupE2E, SignInShowsTheMenuAndYaEndsTheProgram) {
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  EXPECT_NE(t.screen().find("PT SINAR JAYA ABADI"), std::string::npos);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
  ASSERT_TRUE(shows(t, "Bln Proses : Desember 2026"));
  std::string s = t.screen();
  EXPECT_NE(s.find(" Input "), std::string::npos);
  EXPECT_NE(s.find("Retur Belum Realisasi"), std::string::npos);

  // A refused sign-in at a screen: what the clerk goes on typing (the
  // password and its Enter) is dropped, not read by the menu, whose Enter
  // would open the screen again.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "NPBJR"));
  ASSERT_TRUE(pressAndSee(t, {"N"}, "Nota penyerahan barang rusak"));
  ASSERT_TRUE(pressAndSee(t, {"N"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"2002", "Enter"}, "Anda tidak berhak menjalankan program ini"));
  t.send({"rahasia1", "Enter"});
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  s = t.screen();
  EXPECT_EQ(s.find("OPERATOR YANG DIIJINKAN"), std::string::npos) << s;
  EXPECT_NE(s.find("Nota penyerahan barang rusak"), std::string::npos) << s;
  t.send({"Escape"});

  // Alt+M: the Maintenance list leaves the operator box in view.
  ASSERT_TRUE(pressAndSee(t, {"M-m"}, "Ganti Directory"));
  ASSERT_TRUE(pressAndSee(t, {"Down"}, "Tanggal : 10-12-2026"));  // "Proses Impor LHP" has no entry list
  s = t.screen();
  EXPECT_NE(s.find("Tanggal : 10-12-2026"), std::string::npos) << s;
  EXPECT_NE(s.find("Nik     : 1001"), std::string::npos) << s;
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "Retur Belum Realisasi"));

  // An entry left with Esc comes back to the same place.
  ASSERT_TRUE(pressAndSee(t, {"C"}, "Kode Form :"));
  t.send({"Escape"});
  EXPECT_TRUE(t.waitGone("Kode Form :")) << t.screen();
  EXPECT_TRUE(shows(t, "SJ Gabungan"));

  ASSERT_TRUE(leaveProgram(t, 2));
}

TEST_F(StartupE2E, ThreeWrongPasswordsEndTheProgram) {
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(enterNik(t, "1001"));
  for (int i = 0; i < 3; ++i) {
    t.send({"salah", "Enter"});
    if (i < 2) {
      ASSERT_TRUE(shows(t, "Password salah...."));
      t.send({"Space"});
    }
  }
  ASSERT_TRUE(shows(t, "Password salah...."));
  t.send({"Space"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();

  // Started again, the count is still there: after one more wrong password
  // (the fourth) the next try waits, counted down on row 24 (keys typed
  // meanwhile are dropped); then the right password gets in and ends the
  // count.
  {
    TmuxSession again(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(enterNik(again, "1001"));
    // The password box is drawn before it reads keys; on a loaded machine
    // keys sent at once could meet the box still settling.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(pressAndSee(again, {"salah", "Enter"}, "Password salah...."));
    ASSERT_TRUE(pressAndSee(again, {"Space"}, "Password salah 4 kali, tunggu"));
    again.send({"x"});
    std::this_thread::sleep_for(std::chrono::milliseconds(4500));
    ASSERT_TRUE(pressAndSee(again, {"rahasia1", "Enter"}, "Bln Proses"));
    ASSERT_TRUE(leaveProgram(again, 1));
  }
  TmuxSession third(demo.dir(), demo.program(), demo.env);
  EXPECT_TRUE(signIn(third, "1001", "rahasia1"));
}

TEST_F(StartupE2E, ASealedValueUnderAnotherKeyIsRefusedClearly) {
  demo.env.push_back("BJADI_INI_KEY=kunci-lain");
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  EXPECT_TRUE(shows(t, "Host_ID di Penjualan.ini tidak dapat dibuka (kunci beda/file rusak)"));
  EXPECT_TRUE(shows(t, "Isi ulang data koneksi?"));  // the way back to the connection form, declined
  EXPECT_TRUE(pressAndSee(t, {"T"}, "anda tidak berhak menggunakan program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
}

TEST_F(StartupE2E, WithoutAConnectionFileEscInTheServerFieldEndsWithTwoAlerts) {
  fs::remove(demo.dir() / "Penjualan.ini");
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "Aplikasi Penjualan"));
  t.send({"Escape"});
  // Wait for each next field before the next key: a key sent right after Esc
  // would reach the program as one Alt combination.
  ASSERT_TRUE(shows(t, "Direktory : -"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "User : -"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Password : -"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "setup data connection fail"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "anda tidak berhak menggunakan program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  EXPECT_FALSE(fs::exists(demo.dir() / "Penjualan.ini"));
}

TEST_F(StartupE2E, AConnectionFileWithoutADirectoryLeadsBackToTheForm) {
  std::string ini;
  ASSERT_EQ(runCommand("grep -v '^Database=' " + shellQuote((demo.dir() / "Penjualan.ini").string()) + " > " +
                       shellQuote((demo.dir() / "ini.tmp").string()) + " && mv " +
                       shellQuote((demo.dir() / "ini.tmp").string()) + " " +
                       shellQuote((demo.dir() / "Penjualan.ini").string())),
            0);
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "Direktori data belum diisi (Database=)"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Aplikasi Penjualan"));
  ASSERT_TRUE(pressAndSee(t, {"fileserver", "Enter", (demo.dir() / "data").string(), "Enter", "Enter", "Enter"},
                          "OPERATOR YANG DIIJINKAN"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  ASSERT_EQ(runCommand("cat " + shellQuote((demo.dir() / "Penjualan.ini").string()), &ini), 0);
  EXPECT_NE(ini.find("Database=" + (demo.dir() / "data").string()), std::string::npos) << ini;
}

TEST_F(StartupE2E, TheConnectionFormWritesTheFileAndStartUpGoesOn) {
  fs::remove(demo.dir() / "Penjualan.ini");
  TmuxSession t(demo.dir(), demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "Aplikasi Penjualan"));
  ASSERT_TRUE(pressAndSee(t, {"fileserver", "Enter", (demo.dir() / "data").string(), "Enter", "Enter", "Enter"},
                          "OPERATOR YANG DIIJINKAN"));
  t.send({"Enter"});  // an empty NIK: no sign-in, the program ends
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  std::string ini;
  ASSERT_EQ(runCommand("cat " + shellQuote((demo.dir() / "Penjualan.ini").string()), &ini), 0);
  EXPECT_NE(ini.find("Database=" + (demo.dir() / "data").string()), std::string::npos) << ini;
  EXPECT_NE(ini.find("Host_ID="), std::string::npos) << ini;
  EXPECT_EQ(ini.find("fileserver"), std::string::npos) << ini;  // enciphered, never in the clear
}
