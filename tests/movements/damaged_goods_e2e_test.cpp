// A damaged-goods note through the real program in a terminal: entered by
// the head office's warehouse clerk, realised, and read back on the stock
// card of branch P; then the tables on disk are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <thread>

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

class DamagedGoodsE2E : public DemoTest {
 protected:
  DamagedGoodsE2E() : DemoTest("bjadi-npbjr-e2e") {}
  // The sign-in box of a screen, as the clerk.
  ::testing::AssertionResult signInAgain(TmuxSession& t, const std::string& then) {
    if (auto r = pressAndSee(t, {"6001", "Enter"}, "DWI LESTARI"); !r) return r;
    return pressAndSee(t, {"rahasia1", "Enter"}, then);
  }
};

TEST_F(DamagedGoodsE2E, EnterRealiseAndFindTheNoteOnTheStockCard) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "Bln Proses"));

  // " Input ", "NPBJR", "Nota penyerahan barang rusak": the proposed number
  // follows the demo's two notes; one box of BJ0004 out of GD01.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "NPBJR"));
  ASSERT_TRUE(pressAndSee(t, {"N"}, "Nota penyerahan barang rusak"));
  ASSERT_TRUE(pressAndSee(t, {"N"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "NOTA PENYERAHAN BARANG JADI RUSAK"));
  ASSERT_TRUE(shows(t, "0000000003"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "GD01", "PECAH", "Enter", "Enter"}, "Nama Barang"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0004", "Enter", "1", "Enter", "0", "Enter", "0", "Enter", "Enter", "Enter"},
                          "KRAKER COKLAT"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "0000000004"));
  // A number typed as digits is right-aligned: "2" opens note 0000000002.
  ASSERT_TRUE(pressAndSee(t, {"C-y", "2", "Enter"}, "BASAH"));
  ASSERT_TRUE(shows(t, "0000000002"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Realisasi NPBJR"));

  // "Cetak Form" and "NPBJR belum real" refuse a number that is no note and
  // no lines per page.
  ASSERT_TRUE(pressAndSee(t, {"C"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "MENCETAK BUKTI NPBJR"));
  ASSERT_TRUE(pressAndSee(t, {"0000000099", "Enter"}, "Nomor NPBJR 0000000099 tidak ada"));
  // The form again at once: a note's number, then 0 lines per page.
  ASSERT_TRUE(pressAndSee(t, {"Enter", "0000000003", "0", "Enter"}, "Baris per halaman minimal 1"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "BRS/HAL :   50"));
  // Esc leaves the form, back in the NPBJR menu.
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "NPBJR belum real"));
  ASSERT_TRUE(pressAndSee(t, {"Down", "Enter"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "NPBJR BELUM REALISASI"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "0", "Enter"}, "Baris per halaman minimal 1"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "NPBJR BELUM REALISASI"));
  ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Realisasi NPBJR"));

  // "Realisasi NPBJR": the note is shown (kept as a text file), then realised.
  ASSERT_TRUE(pressAndSee(t, {"R"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "REALISASI PENYERAHAN BARANG RUSAK"));
  t.send({"0000000003"});  // a full field moves on by itself
  saveAsText(t, "NPBJR");
  ASSERT_TRUE(shows(t, "Yakin Akan direalisasi (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "REALISASI PENYERAHAN BARANG RUSAK"));
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape"}, "Bln Proses"));

  // "Laporan", "Kartu Stock", "Per Gudang" on branch P's tables.
  ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Per Gudang"));
  ASSERT_TRUE(pressAndSee(t, {"K", "P"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "KARTU  STOCK"));
  ASSERT_TRUE(pressAndSee(t, {"BJ0004", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
                          "Kartu Semua Gudang (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "Output Laporan"));
  t.send({"Enter"});
  saveAsText(t, "KARTU");
  ASSERT_TRUE(leaveProgram(t, 3));

  const std::string note = fileText(dir / "out" / "NPBJR.txt");
  EXPECT_NE(note.find("NOMOR      : 0000000003"), std::string::npos) << note;
  EXPECT_NE(note.find("BJ0004"), std::string::npos) << note;
  // The card: the opening balance of 240, the note taking out 24.
  const std::string card = fileText(dir / "out" / "KARTU.txt");
  EXPECT_NE(card.find("GUDANG : GD01"), std::string::npos) << card;
  EXPECT_NE(card.find("0000000003"), std::string::npos) << card;
  EXPECT_NE(card.find("        24       216"), std::string::npos) << card;

  std::string realised;
  eachRow("STOCKIP", [&](dbf::Area& a) {
    if (trim(a.str("FORM")) == "PRODR" && trim(a.str("INVOICE")) == "0000000003") realised = trim(a.str("NOMOR"));
  });
  EXPECT_EQ(realised, "SUDAH REALISASI");
  std::vector<std::string> rows;
  eachRow("STOCKKP", [&](dbf::Area& a) {
    if (trim(a.str("FORM")) == "PRODR" && trim(a.str("INVOICE")) == "0000000003")
      rows.push_back(trim(a.str("KODE")) + " " + std::to_string(int(a.num("C_QTY"))) + "/" +
                     std::to_string(int(a.num("KELUAR"))));
  });
  EXPECT_EQ(rows, std::vector<std::string>{"BJ0004 24/24"});
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}

// The clerk signs in at the note on the administrator's workstation: the
// clerk's date limits hold, the Enter typed out of habit after a full date
// does not close its refusal, and a box count refused for stock leaves no
// trace in the line.
TEST_F(DamagedGoodsE2E, AClerkOnTheAdministratorsWorkstationWorksUnderTheClerksRights) {
  using namespace std::chrono_literals;
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "NPBJR"));
  ASSERT_TRUE(pressAndSee(t, {"N"}, "Nota penyerahan barang rusak"));
  ASSERT_TRUE(pressAndSee(t, {"N"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(signInAgain(t, "NOTA PENYERAHAN BARANG JADI RUSAK"));
  ASSERT_TRUE(shows(t, "0000000003"));
  t.send({"Enter", "01012020"});  // the full date moves on by itself
  std::this_thread::sleep_for(150ms);
  t.send({"Enter"});  // out of habit
  ASSERT_TRUE(shows(t, "Tanggal transaksi harus"));
  std::this_thread::sleep_for(800ms);
  ASSERT_TRUE(shows(t, "Tanggal transaksi harus"));  // still there to be read
  t.send({"Enter"});
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(pressAndSee(t, {"10122026", "GD01", "PECAH", "Enter", "Enter"}, "Nama Barang"));

  // Eleven boxes of BJ0004 (ten in stock) are refused; then 48 pieces.
  ASSERT_TRUE(pressAndSee(t, {"BJ0004", "Enter"}, "KRAKER COKLAT"));
  ASSERT_TRUE(pressAndSee(t, {"11", "Enter"}, "Stock Tidak Cukup"));
  t.send({"Enter"});
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(pressAndSee(t, {"Enter", "0", "Enter", "0", "Enter", "48", "Enter"}, "       48"));
  ASSERT_TRUE(pressAndSee(t, {"F10"}, "Yakin Data Akan DISIMPAN (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "0000000004"));
  ASSERT_TRUE(leaveProgram(t, 3));

  std::vector<std::string> rows;
  eachRow("STOCKKP", [&](dbf::Area& a) {
    if (trim(a.str("FORM")) == "PRODR" && trim(a.str("INVOICE")) == "0000000003")
      rows.push_back(trim(a.str("KODE")) + " " + std::to_string(int(a.num("I_BOX"))) + "/" +
                     std::to_string(int(a.num("C_QTY"))) + " " + a.str("TANGGAL"));
  });
  EXPECT_EQ(rows, std::vector<std::string>{"BJ0004 0/48 20261210"});
}

}  // namespace
