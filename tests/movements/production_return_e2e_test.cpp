// A return to production through the real program in a terminal: opened
// from the menu, its frame and form read off the screen, one line entered
// and saved with F10; then the tables on disk are checked.
#include <gtest/gtest.h>

#include <filesystem>

#include "access/operator_record.h"
#include "access/passhash.h"
#include "demo_installation.h"
#include "e2e_text.h"
#include "period_tables.h"
#include "platform/dbf/dbf.h"
#include "tmux_session.h"
#include "base/value.h"

namespace fs = std::filesystem;
namespace dbf = bjadi::dbf;
using bjadi::base::trim;

namespace {

const std::string kCompanyName = "PT SINAR JAYA ABADI";

class ProductionReturnE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  }

  double balance(const std::string& code, const std::string& wh) { return periodBalance(dir, code, wh); }

  // The text of a SETUP row of the installation.
  std::string setupText(const std::string& key) {
    dbf::Session s;
    s.setStartDirectory(dir / "data");
    s.use("SETUP", false, "setup");
    dbf::Area& a = s.select("setup");
    for (a.goTop(); !a.eof(); a.skip())
      if (trim(a.str("SETUP")) == key) return trim(a.str("KET"));
    return key;
  }

  DemoInstallation demo{"bjadi-rhp-e2e"};
  const fs::path dir = demo.dir();
};

TEST_F(ProductionReturnE2E, EnterOneLineSaveItAndFindItInTheLedger) {
  const double before = balance("BJ0001", "GD01");
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));

  // " Input ", "Hasil Produksi", "Retur Produksi", behind its own sign-in.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "Hasil Produksi"));
  ASSERT_TRUE(pressAndSee(t, {"h"}, "Retur Produksi"));
  ASSERT_TRUE(pressAndSee(t, {"r"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(enterNik(t, "1001"));
  ASSERT_TRUE(pressAndSee(t, {"rahasia1", "Enter"}, "Input/Koreksi RETUR ke Produksi (Repack)"));

  // The header box from row 1 to 8 with the title centred on row 1 and the
  // form from row 3, the grid's box below it down to row 23.
  std::vector<std::string> rows = screenLines(t.screen());
  ASSERT_GE(rows.size(), 24u);
  const std::string title = "Input/Koreksi RETUR ke Produksi (Repack)";
  EXPECT_EQ(columnOf(rows[1], title), int(80 - title.size()) / 2) << rows[1];
  const std::vector<std::string> form = {"          Nomor :", "        Tanggal :", "Penyerahan Dari :",
                                         "         Gudang :                           Sisa Stock :",
                                         "         Perush :                                   Pcs/Box         =       Bx"};
  for (size_t i = 0; i < form.size(); ++i) EXPECT_EQ(columnOf(rows[3 + i], form[i]), 1) << rows[3 + i];
  for (int r : {1, 8, 9, 23}) EXPECT_EQ(columnOf(rows[size_t(r)], "\u2500"), 1) << "row " << r << ": " << rows[size_t(r)];
  for (int r : {2, 7, 10, 22}) {
    EXPECT_EQ(columnOf(rows[size_t(r)], "\u2502"), 0) << "row " << r << ": " << rows[size_t(r)];
  }

  // A new number, today's date, handed over from the packing line, GD01 (a
  // full field moves on by itself); a blank company is refused with a
  // message, then the company by its code.
  t.send({"RP-0002", "Enter", "Enter", "PACKING", "Enter", "GD01"});
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Kode Perusahaan harus diisi"));
  t.send({"Enter"});
  ASSERT_TRUE(pressAndSee(t, {"0", "Enter"}, "No. JOB"));
  rows = screenLines(t.screen());
  EXPECT_EQ(columnOf(rows[7], kCompanyName), 25) << rows[7];
  for (const char* heading : {"No.", "Kode", "Nama Barang", "No. JOB", "  Box", "   Pak", "   Pcs", "      Qty"})
    EXPECT_NE(rows[10].find(heading), std::string::npos) << heading << ": " << rows[10];

  // One line: two boxes of BJ0001 for job JOB100 (Enter moves on cell by
  // cell, passing over the name, which is only shown). Esc on the one line,
  // still part-filled, asks the abandon question; any answer but Y keeps it.
  ASSERT_TRUE(pressAndSee(t, {"BJ0001", "Enter"}, "BISKUIT COKLAT"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, setupText("SALAH9")));
  ASSERT_TRUE(pressAndSee(t, {"T"}, "BISKUIT COKLAT"));
  t.send({"JOB100", "Enter", "2", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(shows(t, "JOB100        2      0      0        48"));
  // The remaining stock stands apart from its label.
  rows = screenLines(t.screen());
  const size_t label = rows[7].find("Pcs/Box");
  ASSERT_NE(label, std::string::npos) << rows[7];
  EXPECT_EQ(rows[7].substr(label - 2, 2), "2 ") << rows[7];
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  t.send({"Y"});
  // Back on an empty header form.
  ASSERT_TRUE(shows(t, "Input/Koreksi RETUR ke Produksi (Repack)"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Hasil Produksi"));
  ASSERT_TRUE(leaveProgram(t, 3));

  std::vector<std::string> headers, ledger;
  eachPeriodRow(dir, "INVOICE", [&](dbf::Area& a) {
    if (a.str("FORM") == "PROD-" && trim(a.str("INVOICE")) == "RP-0002")
      headers.push_back(trim(a.str("GUDANG")) + " " + trim(a.str("KTR1")) + " " + trim(a.str("OP")) + " " +
                        trim(a.str("CODE_ID")) + " " + trim(a.str("OPERATOR")));
  });
  eachPeriodRow(dir, "KSTOCK", [&](dbf::Area& a) {
    if (a.str("FORM") == "PROD-" && trim(a.str("INVOICE")) == "RP-0002")
      ledger.push_back(trim(a.str("KODE")) + " " + trim(a.str("GUDANG")) + " " + trim(a.str("RELASI")) + " " +
                       std::to_string(int(a.num("KELUAR"))) + " " + trim(a.str("NOTA")));
  });
  EXPECT_EQ(headers, std::vector<std::string>{"GD01 PACKING P- 0 1001"});
  EXPECT_EQ(ledger, std::vector<std::string>{"BJ0001 GD01 JOB100 48 PACKING"});
  EXPECT_EQ(balance("BJ0001", "GD01"), before - 48);
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}

}  // namespace
