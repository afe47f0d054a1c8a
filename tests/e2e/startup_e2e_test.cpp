// Start-up, sign-in and exit of the real program on a demo installation.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "tmux_session.h"

namespace fs = std::filesystem;

namespace {

class StartupE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    build = std::getenv("BJADI_BUILD_DIR") ? std::getenv("BJADI_BUILD_DIR") : ".";
    dir = fs::temp_directory_path() / ("bjadi-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string out;
    ASSERT_EQ(runCommand("cd " + shellQuote(dir.string()) + " && BJADI_TODAY=2026-12-10 " +
                             shellQuote((build / "bjadi-admin").string()) +
                             " demo data --operator 1001 --password rahasia1 2>&1",
                         &out),
              0)
        << out;
    ASSERT_NE(out.find("NIK 1001, password rahasia1"), std::string::npos) << out;
    env = {"BJADI_TODAY=2026-12-10", "ASAN_OPTIONS=detect_leaks=0", "TERM=xterm-256color",
           "BJADI_INI_KEYFILE=" + (dir / "no-such.key").string()};
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string program() { return shellQuote((build / "bjadi").string()); }

  fs::path build, dir;
  std::vector<std::string> env;
};

}  // namespace

TEST_F(StartupE2E, SignInShowsTheMenuAndYaEndsTheProgram) {
  TmuxSession t(dir, program(), env);
  ASSERT_TRUE(t.waitFor("OPERATOR YANG DIIJINKAN")) << t.screen();
  EXPECT_NE(t.screen().find("PT SINAR JAYA ABADI"), std::string::npos);
  t.send({"1001", "Enter"});
  ASSERT_TRUE(t.waitFor("ADMINISTRATOR")) << t.screen();
  t.send({"rahasia1", "Enter"});
  ASSERT_TRUE(t.waitFor("Bln Proses : Desember 2026")) << t.screen();
  std::string s = t.screen();
  EXPECT_NE(s.find(" Input "), std::string::npos);
  EXPECT_NE(s.find("Retur Belum Realisasi"), std::string::npos);

  // Alt+M: the Maintenance list leaves the operator box in view.
  t.send({"M-m"});
  ASSERT_TRUE(t.waitFor("Ganti Directory")) << t.screen();
  t.send({"Down"});  // "Proses Impor LHP" has no entry list
  ASSERT_TRUE(t.waitFor("Tanggal : 10-12-2026")) << t.screen();
  s = t.screen();
  EXPECT_NE(s.find("Tanggal : 10-12-2026"), std::string::npos) << s;
  EXPECT_NE(s.find("Nik     : 1001"), std::string::npos) << s;
  t.send({"M-i"});
  ASSERT_TRUE(t.waitFor("Retur Belum Realisasi")) << t.screen();

  // An entry not built yet says so and comes back to the same place.
  t.send({"Enter", "e"});
  ASSERT_TRUE(t.waitFor("Menu ini belum tersedia")) << t.screen();
  t.send({"Space"});
  ASSERT_TRUE(t.waitFor("Realisasi Retur berUrutan")) << t.screen();

  t.send({"Escape", "Escape"});
  ASSERT_TRUE(t.waitFor("Yakin akan keluar dari program ini")) << t.screen();
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
}

TEST_F(StartupE2E, ThreeWrongPasswordsEndTheProgram) {
  TmuxSession t(dir, program(), env);
  ASSERT_TRUE(t.waitFor("OPERATOR YANG DIIJINKAN")) << t.screen();
  t.send({"1001", "Enter"});
  ASSERT_TRUE(t.waitFor("ADMINISTRATOR")) << t.screen();
  for (int i = 0; i < 3; ++i) {
    t.send({"salah", "Enter"});
    if (i < 2) {
      ASSERT_TRUE(t.waitFor("Password salah....")) << t.screen();
      t.send({"Space"});
    }
  }
  ASSERT_TRUE(t.waitFor("Password salah....")) << t.screen();
  t.send({"Space"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
}

TEST_F(StartupE2E, ASealedValueUnderAnotherKeyIsRefusedClearly) {
  env.push_back("BJADI_INI_KEY=kunci-lain");
  TmuxSession t(dir, program(), env);
  EXPECT_TRUE(t.waitFor("Host_ID di Penjualan.ini tidak dapat dibuka (kunci beda/file rusak)")) << t.screen();
  t.send({"Enter"});
  EXPECT_TRUE(t.waitFor("anda tidak berhak menggunakan program ini")) << t.screen();
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
}

TEST_F(StartupE2E, WithoutAConnectionFileEscInTheServerFieldEndsWithTwoAlerts) {
  fs::remove(dir / "Penjualan.ini");
  TmuxSession t(dir, program(), env);
  ASSERT_TRUE(t.waitFor("Aplikasi Penjualan")) << t.screen();
  t.send({"Escape"});
  // Wait for each next field before the next key: a key sent right after Esc
  // would reach the program as one Alt combination.
  ASSERT_TRUE(t.waitFor("Direktory : -")) << t.screen();
  t.send({"Enter"});
  ASSERT_TRUE(t.waitFor("User : -")) << t.screen();
  t.send({"Enter"});
  ASSERT_TRUE(t.waitFor("Password : -")) << t.screen();
  t.send({"Enter"});
  ASSERT_TRUE(t.waitFor("setup data connection fail")) << t.screen();
  t.send({"Enter"});
  ASSERT_TRUE(t.waitFor("anda tidak berhak menggunakan program ini")) << t.screen();
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  EXPECT_FALSE(fs::exists(dir / "Penjualan.ini"));
}

TEST_F(StartupE2E, TheConnectionFormWritesTheFileAndStartUpGoesOn) {
  fs::remove(dir / "Penjualan.ini");
  TmuxSession t(dir, program(), env);
  ASSERT_TRUE(t.waitFor("Aplikasi Penjualan")) << t.screen();
  t.send({"fileserver", "Enter", (dir / "data").string(), "Enter", "Enter", "Enter"});
  ASSERT_TRUE(t.waitFor("OPERATOR YANG DIIJINKAN")) << t.screen();
  t.send({"Enter"});  // an empty NIK: no sign-in, the program ends
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  std::string ini;
  ASSERT_EQ(runCommand("cat " + shellQuote((dir / "Penjualan.ini").string()), &ini), 0);
  EXPECT_NE(ini.find("Database=" + (dir / "data").string()), std::string::npos) << ini;
  EXPECT_NE(ini.find("Host_ID="), std::string::npos) << ini;
  EXPECT_EQ(ini.find("fileserver"), std::string::npos) << ini;  // enciphered, never in the clear
}
