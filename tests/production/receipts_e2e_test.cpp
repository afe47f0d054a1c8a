// A production note realised through the real program in a terminal: the
// note read from the private production server, booked into branch P's
// stock, and read back on the stock card; then the tables are checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/value.h"
#include "demo_installation.h"
#include "e2e_text.h"
#include "period_tables.h"
#include "platform/dbf/dbf.h"
#include "support/private_mariadb.h"
#include "tmux_session.h"

namespace fs = std::filesystem;
namespace dbf = bjadi::dbf;
using bjadi::base::trim;

namespace {

class ProductionReceiptE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    const bjadi::sql::Settings sql = bjadi::testing::sharedMariaDb("receipts-e2e").settings();
    ::setenv("BJADI_SQL_PASSWORD", sql.password.c_str(), 1);
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out, "--sql " + shellQuote(sql.server)), 0) << out;
    ::unsetenv("BJADI_SQL_PASSWORD");
  }
  ::testing::AssertionResult asClerk(TmuxSession& t, const std::string& then) {
    if (auto r = pressAndSee(t, {"6001", "Enter"}, "DWI LESTARI"); !r) return r;
    return pressAndSee(t, {"rahasia1", "Enter"}, then);
  }

  // Branch P's live ledger rows of a form: number, position, item,
  // warehouse, pieces in.
  // The rows of one form whose number starts with the prefix (the demo's own
  // receipts of other notes, LHPD... and HP..., aside).
  std::vector<std::string> rowsOf(const std::string& form, const std::string& prefix = "") {
    std::vector<std::string> rows;
    eachPeriodRow(dir, "STOCKKP", [&](dbf::Area& a) {
      if (!a.deleted() && trim(a.str("FORM")) == form && a.str("INVOICE").rfind(prefix, 0) == 0)
        rows.push_back(trim(a.str("INVOICE")) + " " + a.str("URUTAN") + " " + trim(a.str("KODE")) + " " +
                       trim(a.str("GUDANG")) + " " + std::to_string(int(a.num("MASUK"))));
    });
    return rows;
  }

  DemoInstallation demo{"bjadi-lhp-e2e"};
  const fs::path dir = demo.dir();
};

}  // namespace

TEST_F(ProductionReceiptE2E, RealiseANoteAndFindItOnTheStockCard) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "Bln Proses"));

  // " Input ", "Hasil Produksi", "Realisasi HP (JOP)".
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "Hasil Produksi"));
  ASSERT_TRUE(pressAndSee(t, {"h"}, "Realisasi HP (JOP)"));
  ASSERT_TRUE(pressAndSee(t, {"e"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "REALISASI HASIL PRODUKSI (NEW)"));
  // A number production does not have is refused; then the note, whose one
  // line proposes its item and quantity.
  ASSERT_TRUE(pressAndSee(t, {"LHP0000099"}, "bukan form LHP  JOB"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "C-y", "LHP0000003"}, "Belum Realisasi"));
  ASSERT_TRUE(shows(t, "BJ0004"));
  // The received code as proposed; a blank warehouse is refused, then GD01
  // (a full cell moves on by itself) and the quantity as proposed.
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter", "Enter"}, "Gudang tidak boleh kosong"));
  ASSERT_TRUE(pressAndSee(t, {"GD01", "F10"}, "Yakin data akan disimpan (Y/T)"));
  t.send({"y"});
  // Opened again: realised on the realisation date; saved again, the note
  // is still booked once.
  ASSERT_TRUE(pressAndSee(t, {"LHP0000003"}, "Sudah Realisasi Tg. 10-12-2026"));
  ASSERT_TRUE(shows(t, "Read Only"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin data akan disimpan (Y/T)"));
  t.send({"y"});
  ASSERT_TRUE(pressAndSee(t, {"LHP0000003"}, "Sudah Realisasi Tg. 10-12-2026"));
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape"}, "Bln Proses"));

  // "Laporan", "Kartu Stock", "Per Gudang" on branch P's tables.
  ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Per Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"K", "P"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "KARTU  STOCK"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0004", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
                          "Kartu Semua Gudang (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "Output Laporan"));
  t.send({"Enter"});
  saveReportAsText(t, dir / "out", "KARTU");
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();

  const std::string card = fileText(dir / "out" / "KARTU.txt");
  EXPECT_NE(card.find("GUDANG : GD01"), std::string::npos) << card;
  EXPECT_NE(card.find("LHP0000003"), std::string::npos) << card;
  EXPECT_EQ(rowsOf("PROD+", "LHP0"), std::vector<std::string>{"LHP0000003   1 BJ0004 GD01 36"});
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}

TEST_F(ProductionReceiptE2E, ReturnAnArchiveFormIntoStock) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "Bln Proses"));

  // " Input ", "PMBBJ", "Retur PMBJ JOB".
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "PMBBJ"));
  ASSERT_TRUE(pressAndSee(t, {"p"}, "Retur PMBJ JOB"));
  ASSERT_TRUE(pressAndSee(t, {"r"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "REALISASI PERMINTAAN BARANG JADI (J O B)"));
  ASSERT_TRUE(pressAndSee(t, {"RPJ0000009"}, "No. Form Tidak Ada"));
  // The form's two lines in pieces: (1 x 2 + 0) x 6 + 4 and (0 x 2 + 2) x 6.
  ASSERT_TRUE(pressAndSee(t, {"Enter", "C-y", "RPJ0000001"}, "Belum Realisasi"));
  ASSERT_TRUE(shows(t, "BJ0002"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter", "GD01"}, "Sisa Stock"));
  ASSERT_TRUE(pressAndSee(t, {"Left", "Down", "Enter", "GD01", "F10"}, "Yakin data akan disimpan (Y/T)"));
  t.send({"y"});
  ASSERT_TRUE(pressAndSee(t, {"RPJ0000001"}, "Sudah Realisasi Tg."));
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape"}, "Bln Proses"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();

  EXPECT_EQ(rowsOf("PMBR+"),
            (std::vector<std::string>{"RPJ0000001   1 BJ0001 GD01 16", "RPJ0000001   2 BJ0002 GD01 12"}));
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}

TEST_F(ProductionReceiptE2E, RealiseARequestPickedFromTheList) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "Bln Proses"));

  // " Input ", "PMBBJ", "PMBJ JOB"; the request picked from the list.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "PMBBJ"));
  ASSERT_TRUE(pressAndSee(t, {"p"}, "PMBJ JOB"));
  ASSERT_TRUE(pressAndSee(t, {"p"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(asClerk(t, "REALISASI PERMINTAAN MATERIAL BARANG JADI (JOB)"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "GD01"}, "NO. PMB"));
  ASSERT_TRUE(pressAndSee(t, {"?", "Enter"}, "SUPERVISOR A"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "PRODUKSI LINI 1"));
  ASSERT_TRUE(shows(t, "MESIN PACKING 1"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin data akan disimpan (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"y"}, "silahkan dicetak"));
  t.send({"Enter"});
  // The same request again: what was issued shows as realised.
  ASSERT_TRUE(pressAndSee(t, {"Enter", "GD01"}, "NO. PMB"));
  ASSERT_TRUE(pressAndSee(t, {"PMB0000001", "Enter"}, "PRODUKSI LINI 1"));
  ASSERT_TRUE(shows(t, "diminta/Real :          12.00          12.00"));
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}
