// The transfer of the program's overview, end to end through the real
// program in a terminal: sent from one warehouse, realised at the other,
// its form saved as a text file and printed, the stock card of the item
// read back; then the tables on disk are checked.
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

class TransferE2E : public DemoTest {
 protected:
  TransferE2E() : DemoTest("bjadi-mts-e2e") {}
  void SetUp() override {
    DemoTest::SetUp();
    demo.env.push_back("BJADI_RAW_PRINTER=" + (dir / "lpt.prn").string());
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
};

TEST_F(TransferE2E, SendRealisePrintReadTheCardAndCheckTheTables) {
  const double sentFrom = balance("BJ0001", "GD01"), sentTo = balance("BJ0001", "GD02");
  const double total = itemTotal("BJ0001");
  ASSERT_GE(sentFrom, 48);
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));

  // " Input ", "MUTASI", "Mutasi Keluar Gudang".
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "MUTASI"));
  ASSERT_TRUE(pressAndSee(t, {"U"}, "Mutasi Keluar Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"u"}, "MUTASI BARANG ANTAR GUDANG"));
  // A new number, today's date, GD01 to GD02 (full fields move on by themselves).
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "GD01", "GD02"}, "No. Kode"));
  ASSERT_TRUE(
      pressAndSee(t, {"BJ0001", "Enter", "2", "Enter", "0", "Enter", "Enter", "Enter"}, "BISKUIT COKLAT"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "NOMOR MUTASI KELUAR ini adalah PST01-0000001"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Escape"}, "Realisasi Mutasi Masuk"));

  // "Realisasi Mutasi Masuk" at the receiving warehouse.
  ASSERT_TRUE(pressAndSee(t, {"R"}, "REALISASI MUTASI BARANG ANTAR GUDANG"));
  ASSERT_TRUE(pressAndSee(t, {"PST01-0000001", "Enter"}, "GD02"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Realisasi"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y", "Escape"}, "Cetak Mutasi Keluar"));

  // "Cetak Mutasi Keluar": saved as a text file (not yet printed), then on
  // the dot-matrix printer, which marks the transfer printed.
  ASSERT_TRUE(pressAndSee(t, {"t"}, "MENCETAK BUKTI MUTASI"));
  t.send({"PST01-0000001", "Enter", "Enter"});
  saveAsText(t, "MUTASI");
  ASSERT_TRUE(shows(t, "BRS/HAL : 50"));
  EXPECT_FALSE(printed("PST01-0000001"));
  ASSERT_TRUE(pressAndSee(t, {"PST01-0000001", "Enter", "Enter"}, "Laporan Mau Dicetak Ke"));
  ASSERT_TRUE(pressAndSee(t, {"P"}, "CETAK LAPORAN KE PRINTER"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter"}, "[Enter] Cetak MUTASI kePrinter, lainnya batal"));
  t.send({"Enter", "Escape", "Escape"});

  // "Laporan", "Kartu Stock", "Per Gudang": the item in every warehouse
  // from today on, saved as a text file.
  ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Per Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"K", "P"}, "KARTU  STOCK"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0001", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
                          "Kartu Semua Gudang (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "Output Laporan"));
  t.send({"Enter"});
  saveAsText(t, "KARTU");
  ASSERT_TRUE(shows(t, "Baris/Halaman : 55"));
  ASSERT_TRUE(leaveProgram(t, 3));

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
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) +
                           " 2>&1",
                       &out),
            0)
      << out;
}

}  // namespace
