// The transfer of the program's overview, end to end through the real
// program in a terminal: sent from one warehouse, realised at the other,
// its form printed to a text file; then the tables on disk are checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dbf/dbf.h"
#include "tmux_session.h"
#include "ui/value.h"

namespace fs = std::filesystem;
namespace dbf = bjadi::dbf;

namespace {

class TransferE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    build = std::getenv("BJADI_BUILD_DIR") ? std::getenv("BJADI_BUILD_DIR") : ".";
    dir = fs::temp_directory_path() / ("bjadi-mts-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string out;
    ASSERT_EQ(runCommand("cd " + shellQuote(dir.string()) + " && BJADI_TODAY=2026-12-10 " +
                             shellQuote((build / "bjadi-admin").string()) +
                             " demo data --operator 1001 --password rahasia1 2>&1",
                         &out),
              0)
        << out;
    env = {"BJADI_TODAY=2026-12-10", "ASAN_OPTIONS=detect_leaks=0", "TERM=xterm-256color",
           "BJADI_INI_KEYFILE=" + (dir / "no-such.key").string(), "BJADI_REPORT_DIR=" + (dir / "rep").string()};
  }
  void TearDown() override { fs::remove_all(dir); }

  // Balance of (item, warehouse) and the ledger rows of a form, read from the files.
  double balance(const std::string& code, const std::string& wh) {
    dbf::Session s;
    s.setStartDirectory(dir / "data" / "2026-12");
    s.use("STOCK", false);
    double q = 0;
    auto& a = s.current();
    for (a.goTop(); !a.eof(); a.skip())
      if (bjadi::ui::trim(a.str("KODE")) == code && bjadi::ui::trim(a.str("GUDANG")) == wh) q += a.num("JUMLAH");
    return q;
  }
  std::vector<std::string> ledger(const std::string& form, const std::string& number) {
    dbf::Session s;
    s.setStartDirectory(dir / "data" / "2026-12");
    s.use("KSTOCK", false);
    std::vector<std::string> rows;
    auto& a = s.current();
    for (a.goTop(); !a.eof(); a.skip())
      if (a.str("FORM") == form && bjadi::ui::trim(a.str("INVOICE")) == number)
        rows.push_back(bjadi::ui::trim(a.str("KODE")) + " " + bjadi::ui::trim(a.str("GUDANG")) + " " +
                       std::to_string(int(a.num("MASUK"))) + "/" + std::to_string(int(a.num("KELUAR"))));
    return rows;
  }

  fs::path build, dir;
  std::vector<std::string> env;
};

TEST_F(TransferE2E, SendRealisePrintAndCheckTheTables) {
  const double sentFrom = balance("BJ0001", "GD01"), sentTo = balance("BJ0001", "GD02");
  ASSERT_GE(sentFrom, 48);
  TmuxSession t(dir, shellQuote((build / "bjadi").string()), env);
  ASSERT_TRUE(t.waitFor("OPERATOR YANG DIIJINKAN")) << t.screen();
  t.send({"1001", "Enter"});
  ASSERT_TRUE(t.waitFor("ADMINISTRATOR")) << t.screen();
  t.send({"rahasia1", "Enter"});
  ASSERT_TRUE(t.waitFor("Bln Proses")) << t.screen();

  // " Input ", "MUTASI", "Mutasi Keluar Gudang".
  t.send({"M-i"});
  ASSERT_TRUE(t.waitFor("MUTASI")) << t.screen();
  t.send({"U"});
  ASSERT_TRUE(t.waitFor("Mutasi Keluar Gudang")) << t.screen();
  t.send({"u"});
  ASSERT_TRUE(t.waitFor("MUTASI BARANG ANTAR GUDANG")) << t.screen();
  // A new number, today's date, GD01 to GD02 (full fields move on by themselves).
  t.send({"Enter", "Enter", "GD01", "GD02"});
  ASSERT_TRUE(t.waitFor("No. Kode")) << t.screen();
  t.send({"BJ0001", "Enter", "Enter", "2", "Enter", "0", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(t.waitFor("BISKUIT COKLAT")) << t.screen();
  t.send({"F10"});
  ASSERT_TRUE(t.waitFor("Yakin Data Akan DISIMPAN (Y/T)")) << t.screen();
  t.send({"Y"});
  ASSERT_TRUE(t.waitFor("NOMOR MUTASI KELUAR ini adalah PST01-0000001")) << t.screen();
  t.send({"Enter", "Escape"});
  ASSERT_TRUE(t.waitFor("Realisasi Mutasi Masuk")) << t.screen();

  // "Realisasi Mutasi Masuk" at the receiving warehouse.
  t.send({"R"});
  ASSERT_TRUE(t.waitFor("REALISASI MUTASI BARANG ANTAR GUDANG")) << t.screen();
  t.send({"PST01-0000001", "Enter"});
  ASSERT_TRUE(t.waitFor("GD02")) << t.screen();
  t.send({"Enter"});
  ASSERT_TRUE(t.waitFor("Realisasi")) << t.screen();
  t.send({"F10"});
  ASSERT_TRUE(t.waitFor("Yakin Data Akan DISIMPAN (Y/T)")) << t.screen();
  t.send({"Y", "Escape"});
  ASSERT_TRUE(t.waitFor("Cetak Mutasi Keluar")) << t.screen();

  // "Cetak Mutasi Keluar", saved as a text file.
  t.send({"t"});
  ASSERT_TRUE(t.waitFor("MENCETAK BUKTI MUTASI")) << t.screen();
  t.send({"PST01-0000001", "Enter", "Enter"});
  ASSERT_TRUE(t.waitFor("Laporan Mau Dicetak Ke")) << t.screen();
  t.send({"S"});
  ASSERT_TRUE(t.waitFor("COPY LAPORAN KE FILE")) << t.screen();
  t.send({"MUTASI", "Enter", (dir / "out").string(), "Enter"});
  ASSERT_TRUE(t.waitFor("File tersebut akan dicopy (Y/T)")) << t.screen();
  t.send({"Y"});
  ASSERT_TRUE(t.waitFor("BRS/HAL : 50")) << t.screen();
  t.send({"Escape"});
  ASSERT_TRUE(t.waitFor("Cetak Mutasi Keluar")) << t.screen();
  t.send({"Escape", "Escape"});
  ASSERT_TRUE(t.waitFor("Yakin akan keluar dari program ini")) << t.screen();
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();

  std::ifstream in(dir / "out" / "MUTASI.txt", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("NOMOR      : PST01-0000001"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("  1 BJ0001     BISKUIT COKLAT 100 G     2     0        48"), std::string::npos)
      << text.str();

  EXPECT_EQ(balance("BJ0001", "GD01"), sentFrom - 48);
  EXPECT_EQ(balance("BJ0001", "GD02"), sentTo + 48);
  EXPECT_EQ(ledger("MTSAG", "PST01-0000001"), std::vector<std::string>{"BJ0001 GD01 0/48"});
  EXPECT_EQ(ledger("MTSGD", "PST01-0000001"), std::vector<std::string>{"BJ0001 GD02 48/0"});
  std::string out;
  EXPECT_EQ(runCommand(shellQuote((build / "bjadi-admin").string()) + " check " + shellQuote((dir / "data").string()) +
                           " 2>&1",
                       &out),
            0)
      << out;
}

}  // namespace
