// The transfer of the program's overview, end to end through the real
// program in a terminal: sent from one warehouse, realised at the other,
// its form saved as a text file and printed, the stock card of the item
// read back; then the tables on disk are checked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/dbf/dbf.h"
#include "tmux_session.h"
#include "ui/value.h"

namespace fs = std::filesystem;
namespace dbf = bjadi::dbf;
using bjadi::ui::trim;

namespace {

class TransferE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    build = std::getenv("BJADI_BUILD_DIR") ? std::getenv("BJADI_BUILD_DIR") : ".";
    dir = fs::temp_directory_path() / ("bjadi-mts-e2e-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string admin = shellQuote((build / "bjadi-admin").string());
    std::string out;
    ASSERT_EQ(runCommand("cd " + shellQuote(dir.string()) + " && BJADI_TODAY=2026-12-10 " + admin +
                             " demo data --operator 1001 --password rahasia1 2>&1",
                         &out),
              0)
        << out;
    env = {"BJADI_TODAY=2026-12-10", "ASAN_OPTIONS=detect_leaks=0", "TERM=xterm-256color",
           "BJADI_INI_KEYFILE=" + (dir / "no-such.key").string(), "BJADI_REPORT_DIR=" + (dir / "rep").string(),
           "BJADI_RAW_PRINTER=" + (dir / "lpt.prn").string()};
  }
  void TearDown() override { fs::remove_all(dir); }

  // Calls `row` with every record of a table of the period directory.
  void eachRow(const char* table, const std::function<void(dbf::Area&)>& row) {
    dbf::Session s;
    s.setStartDirectory(dir / "data" / "2026-12");
    s.setSearchPath({dir / "data"});
    s.use(table, false);
    auto& a = s.current();
    for (a.goTop(); !a.eof(); a.skip()) row(a);
  }
  double balance(const std::string& code, const std::string& wh) {
    double q = 0;
    eachRow("STOCK", [&](dbf::Area& a) {
      if (trim(a.str("KODE")) == code && trim(a.str("GUDANG")) == wh) q += a.num("JUMLAH");
    });
    return q;
  }
  double itemTotal(const std::string& code) {
    double q = 0;
    eachRow("MASTBRJ", [&](dbf::Area& a) {
      if (trim(a.str("KODE")) == code) q += a.num("JUMLAH");
    });
    return q;
  }
  std::vector<std::string> ledger(const std::string& form, const std::string& number) {
    std::vector<std::string> rows;
    eachRow("KSTOCK", [&](dbf::Area& a) {
      if (a.str("FORM") == form && trim(a.str("INVOICE")) == number)
        rows.push_back(trim(a.str("KODE")) + " " + trim(a.str("GUDANG")) + " " + std::to_string(int(a.num("MASUK"))) +
                       "/" + std::to_string(int(a.num("KELUAR"))));
    });
    return rows;
  }
  bool printed(const std::string& number) {
    bool p = false;
    eachRow("INVOICE", [&](dbf::Area& a) {
      if (a.str("FORM") == "MTSAG" && trim(a.str("INVOICE")) == number) p = a.logical("CETAK");
    });
    return p;
  }
  std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // "Simpan TXT" on the output choice: the report as out/<name>.txt.
  void saveAsText(TmuxSession& t, const std::string& name) {
    ASSERT_TRUE(t.waitFor("Laporan Mau Dicetak Ke")) << t.screen();
    t.send({"S"});
    ASSERT_TRUE(t.waitFor("COPY LAPORAN KE FILE")) << t.screen();
    t.send({name, "Enter", (dir / "out").string(), "Enter"});
    ASSERT_TRUE(t.waitFor("File tersebut akan dicopy (Y/T)")) << t.screen();
    t.send({"Y"});
  }

  fs::path build, dir;
  std::vector<std::string> env;
};

TEST_F(TransferE2E, SendRealisePrintReadTheCardAndCheckTheTables) {
  const double sentFrom = balance("BJ0001", "GD01"), sentTo = balance("BJ0001", "GD02");
  const double total = itemTotal("BJ0001");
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

  // "Cetak Mutasi Keluar": saved as a text file (not yet printed), then on
  // the dot-matrix printer, which marks the transfer printed.
  t.send({"t"});
  ASSERT_TRUE(t.waitFor("MENCETAK BUKTI MUTASI")) << t.screen();
  t.send({"PST01-0000001", "Enter", "Enter"});
  saveAsText(t, "MUTASI");
  ASSERT_TRUE(t.waitFor("BRS/HAL : 50")) << t.screen();
  EXPECT_FALSE(printed("PST01-0000001"));
  t.send({"PST01-0000001", "Enter", "Enter"});
  ASSERT_TRUE(t.waitFor("Laporan Mau Dicetak Ke")) << t.screen();
  t.send({"P"});
  ASSERT_TRUE(t.waitFor("CETAK LAPORAN KE PRINTER")) << t.screen();
  t.send({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(t.waitFor("[Enter] Cetak MUTASI kePrinter, lainnya batal")) << t.screen();
  t.send({"Enter", "Escape", "Escape"});

  // "Laporan", "Kartu Stock", "Per Gudang": the item in every warehouse
  // from today on, saved as a text file.
  t.send({"M-l"});
  ASSERT_TRUE(t.waitFor("Per Gudang")) << t.screen();
  t.send({"K", "P"});
  ASSERT_TRUE(t.waitFor("KARTU  STOCK")) << t.screen();
  t.send({"BJ0001", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(t.waitFor("Kartu Semua Gudang (Y/T)")) << t.screen();
  t.send({"Y"});
  ASSERT_TRUE(t.waitFor("Output Laporan")) << t.screen();
  t.send({"Enter"});
  saveAsText(t, "KARTU");
  ASSERT_TRUE(t.waitFor("Baris/Halaman : 55")) << t.screen();
  t.send({"Escape", "Escape", "Escape"});
  ASSERT_TRUE(t.waitFor("Yakin akan keluar dari program ini")) << t.screen();
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();

  const std::string form = fileText(dir / "out" / "MUTASI.txt");
  EXPECT_NE(form.find("NOMOR      : PST01-0000001"), std::string::npos) << form;
  EXPECT_NE(form.find("  1 BJ0001     BISKUIT COKLAT 100 G     2     0        48"), std::string::npos) << form;
  const std::string printer = fileText(dir / "lpt.prn");
  EXPECT_NE(printer.find("NOMOR      : PST01-0000001"), std::string::npos) << printer;
  EXPECT_TRUE(printed("PST01-0000001"));

  // The stock card: the out row at the sender and the in row at the
  // receiver, each after its opening balance and with its running balance.
  const std::string card = fileText(dir / "out" / "KARTU.txt");
  const std::string rule = "\r\n" + std::string(120, '-') + "\r\n";
  EXPECT_NE(card.find("# KODE : BJ0001 NAMA : BISKUIT COKLAT 100 GR GUDANG : GD01" + rule +
                      "                                   Saldo Awal                120                 120\r\n"
                      "  10-12-2026 PST01-0000001        MUTASI GUDANG                0        48        72"
                      "    2250.00           MTSAG" +
                      rule + "                                  Master ->         72         0        48        72"),
            std::string::npos)
      << card;
  EXPECT_NE(card.find("# KODE : BJ0001 NAMA : BISKUIT COKLAT 100 GR GUDANG : GD02" + rule +
                      "                                   Saldo Awal                288                 288\r\n"
                      "  10-12-2026 PST01-0000001        MUTASI GUDANG               48         0       336"
                      "    2250.00           MTSGD" +
                      rule + "                                  Master ->        336        48         0       336"),
            std::string::npos)
      << card;

  EXPECT_EQ(balance("BJ0001", "GD01"), sentFrom - 48);
  EXPECT_EQ(balance("BJ0001", "GD02"), sentTo + 48);
  EXPECT_EQ(itemTotal("BJ0001"), total);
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
