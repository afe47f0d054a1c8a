// The demo as a first user meets it, through the real program in a
// terminal: every demo operator signs in, and a data directory that cannot
// be written keeps the typed document on screen instead of ending the run.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "demo_installation.h"
#include "tmux_session.h"

namespace fs = std::filesystem;

namespace {

class ScreensE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
    installOutput = out;
  }

  DemoInstallation demo{"bjadi-screens-e2e"};
  std::string installOutput;
};

TEST_F(ScreensE2E, EveryDemoOperatorIsListedAndSignsIn) {
  struct Operator {
    const char *nik, *name;
  };
  for (const Operator& op : {Operator{"1001", "ADMINISTRATOR"}, Operator{"2001", "SUTRISNO"},
                             Operator{"2002", "WAHYUNI"}, Operator{"3001", "RUDI HARTANTO"}}) {
    SCOPED_TRACE(op.nik);
    EXPECT_NE(installOutput.find(std::string("NIK ") + op.nik), std::string::npos) << installOutput;
    TmuxSession t(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
    ASSERT_TRUE(pressAndSee(t, {op.nik, "Enter"}, op.name));
    ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "Bln Proses"));
    ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Yakin akan keluar dari program ini"));
    t.send({"Enter"});
    EXPECT_TRUE(t.waitForExit()) << t.screen();
  }
  EXPECT_NE(installOutput.find("password: rahasia1"), std::string::npos) << installOutput;
}

TEST_F(ScreensE2E, AnAdministratorWithADemoOperatorsNikIsRefused) {
  DemoInstallation other{"bjadi-screens-clash"};
  std::string out;
  EXPECT_EQ(other.install("2001", "rahasia1", &out), 2) << out;
  EXPECT_FALSE(fs::exists(other.dir() / "data" / "setup.dbf"));
}

TEST_F(ScreensE2E, AReadOnlyDataDirectoryKeepsTheTypedDocument) {
  // The program runs as an unprivileged user over tables it may only read.
  const fs::path reports = demo.dir() / "rep";
  fs::create_directories(reports);
  ASSERT_EQ(runCommand("chmod -R a+rX,go-w " + shellQuote(demo.dir().string()) + " && chmod 777 " +
                       shellQuote(reports.string())),
            0);
  // That user holds a copy of the key file the connection file was sealed
  // under, readable by that user alone.
  const char* keyFile = std::getenv("BJADI_INI_KEYFILE");
  const fs::path ownKey = demo.dir() / "nobody.key";
  ASSERT_EQ(runCommand("cp " + shellQuote(keyFile ? keyFile : std::string(std::getenv("HOME")) + "/.config/bjadi/ini.key") +
                       " " + shellQuote(ownKey.string()) + " && chown 65534:65534 " + shellQuote(ownKey.string()) +
                       " && chmod 600 " + shellQuote(ownKey.string())),
            0);
  demo.env.push_back("BJADI_INI_KEYFILE=" + ownKey.string());
  demo.env.push_back("BJADI_REPORT_DIR=" + reports.string());
  TmuxSession t(demo.dir(), "setpriv --reuid=65534 --regid=65534 --clear-groups " + demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"2001", "Enter"}, "SUTRISNO"));
  ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "Bln Proses"));
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "MUTASI"));
  ASSERT_TRUE(pressAndSee(t, {"U"}, "Mutasi Keluar Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"u"}, "MUTASI BARANG ANTAR GUDANG"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "GD01", "GD02"}, "No. Kode"));
  ASSERT_TRUE(
      pressAndSee(t, {"BJ0001", "Enter", "2", "Enter", "0", "Enter", "Enter", "Enter"}, "BISKUIT COKLAT"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "(hanya bisa dibaca)"));
  std::string named = t.screen();
  for (char& c : named) c = char(std::toupper(static_cast<unsigned char>(c)));
  // The file is named: the save journal, the first file a save writes (the
  // number is taken under its lock).
  EXPECT_NE(named.find("FILE SIMPAN.JNL"), std::string::npos) << t.screen();
  // The screen and the typed line are still there; F10 may be tried again.
  ASSERT_TRUE(pressAndSee(t, {"Space"}, "BISKUIT COKLAT"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "(hanya bisa dibaca)"));
  ASSERT_TRUE(pressAndSee(t, {"Space", "Escape"}, "Data belum disimpan, batal (Y/T)"));  // the demo's SALAH9 question
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "NOMOR   :"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Bln Proses"));
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
}

}  // namespace
