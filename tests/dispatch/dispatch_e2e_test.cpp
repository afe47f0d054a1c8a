// The real program in a terminal: delivery note SJ-0000201 handed from the
// administration to the warehouse, to a driver, back, and on to
// receivables, each memo entered (and the first approved) on its screen;
// then the evaluation list shows the note with the date of every stage.
#include <gtest/gtest.h>

#include <string>

#include "demo_installation.h"
#include "e2e_text.h"
#include "tmux_session.h"

namespace fs = std::filesystem;

namespace {

class DispatchE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  }
  // " Input ", "MEMORANDUM", then the entry at `first` (0 based) of its
  // pop-up and `second` of that one's.
  ::testing::AssertionResult open(TmuxSession& t, int first, int second, const std::string& then) {
    if (auto r = openMemorandum(t); !r) return r;
    // Pop-ups open where they were left: from the top each time.
    t.send({"Home"});
    for (int i = 0; i < first; ++i) t.send({"Down"});
    t.send({"Enter", "Home"});
    for (int i = 0; i < second; ++i) t.send({"Down"});
    if (auto r = pressAndSee(t, {"Enter"}, "OPERATOR YANG DIIJINKAN"); !r) return r;
    // The warehouse clerk of department GDG, the demo's memo branch code.
    if (auto r = pressAndSee(t, {"2001", "Enter"}, "SUTRISNO"); !r) return r;
    return pressAndSee(t, {"rahasia1", "Enter"}, then);
  }
  // The MEMORANDUM pop-up: from the main menu the first time, later from
  // the " Input " pull-down the screens leave open.
  ::testing::AssertionResult openMemorandum(TmuxSession& t) {
    if (!inPullDown) {
      if (auto r = pressAndSee(t, {"M-i"}, "MEMORANDUM"); !r) return r;
      t.send({"Down", "Down", "Down", "Down"});
    }
    inPullDown = true;
    return pressAndSee(t, {"Enter"}, "DARI ADMINISTRASI");
  }
  // From a screen back to the pull-down: the screen, then both pop-ups.
  void leave(TmuxSession& t) {
    for (int i = 0; i < 3; ++i) t.send({"Escape"});
  }
  ::testing::AssertionResult saveAndSee(TmuxSession& t, const std::string& announced) {
    if (auto r = pressAndSee(t, {"F10"}, "Yakin data akan disimpan"); !r) return r;
    if (auto r = pressAndSee(t, {"Enter"}, announced); !r) return r;
    t.send({"Enter"});
    return ::testing::AssertionSuccess();
  }

  bool inPullDown = false;
  DemoInstallation demo{"bjadi-dispatch-e2e"};
  const fs::path dir = demo.dir();
};

TEST_F(DispatchE2E, OneNoteThroughEveryMemoAndIntoTheEvaluation) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));

  // Administration to warehouse: a note on no memo yet.
  ASSERT_TRUE(open(t, 0, 0, "DAFTAR SURAT JALAN yg DISERAHKAN ke GUDANG"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "KIRIM PAGI", "Enter"}, "Nomor SJ"));
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000202", "Enter"}, "sudah diexpedisi dg nomor 0000000001"));
  t.send({"Enter", "C-y"});
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000201", "Enter"}, "R001"));
  ASSERT_TRUE(saveAndSee(t, "Nomor memo ke gudang ini : 0000000003"));
  leave(t);

  // The warehouse has the notes: it approves the memo.
  ASSERT_TRUE(open(t, 1, 0, "Approval Memo dari Administrasi"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "3", "Enter"}, "Yakin memorandum dari admin akan diApproval"));
  t.send({"Enter"});
  ASSERT_TRUE(shows(t, "Approval Memo dari Administrasi"));
  leave(t);

  // To the driver, planned for tomorrow.
  ASSERT_TRUE(open(t, 1, 1, "DAFTAR SURAT JALAN yg DISERAHKAN KE DRIVER"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter", "AD 1234", "Enter", "5001", "Enter"}, "AGUS PRASETYO"));
  ASSERT_TRUE(pressAndSee(t, {"0730", "Enter", "Enter"}, "Tg Kirim"));
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000201", "Enter"}, "04-12-2026"));
  // A full date leaves the cell by itself: the line is complete.
  ASSERT_TRUE(pressAndSee(t, {"11122026"}, " 2. "));
  ASSERT_TRUE(saveAndSee(t, "Nomor memo ke DRIVER ini : 0000000002"));
  leave(t);

  // Back from the driver: delivered on the planned day.
  ASSERT_TRUE(open(t, 1, 6, "DIKEMBALIKAN ADMINISTRASI PEMASARAN"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter", "Enter"}, "NOMOR SJ"));
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000201", "Enter"}, "11-12-2026"));
  // Enter opens a cell, a second one takes it as it stands.
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "1000", "DITERIMA", "Enter", "Enter", "Enter"}, " 2. "));
  ASSERT_TRUE(saveAndSee(t, "Nomor memo kembali ke admin ini : 0000000002"));
  leave(t);

  // On to receivables.
  ASSERT_TRUE(open(t, 0, 2, "DISERAHKAN KE ADMINISTRASI PIUTANG"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter"}, "Nomor SJ"));
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000201", "Enter"}, "TOKO MAJU"));
  ASSERT_TRUE(saveAndSee(t, "Nomor memo ke Admin Piutang : 0000000002"));
  leave(t);

  // The evaluation of the month: the note with all four dates.
  ASSERT_TRUE(openMemorandum(t));
  t.send({"Home", "Down", "Down", "Enter"});
  ASSERT_TRUE(shows(t, "Evaluasi Pengiriman"));
  t.send({"End", "Enter"});
  ASSERT_TRUE(shows(t, "EVALUASI PENGIRIMAN BARANG"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "01122026", "Enter", "Enter", "Enter"}, "OutPut Laporan"));
  t.send({"Enter"});
  saveReportAsText(t, dir, "EVALUASI");
  // The copy is made once the question is answered; the form comes back then.
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape", "Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  const std::string text = fileText(dir / "EVALUASI.txt");
  std::string line;
  for (const auto& l : screenLines(text))
    if (l.find("SJ-0000201") != std::string::npos) line = l;
  EXPECT_NE(line.find("10-12-2026 10-12-2026 10-12-2026 10-12-2026"), std::string::npos) << text;
  EXPECT_NE(line.find("TERKIRIM"), std::string::npos) << line;
}

// The list of notes not yet returned from the menu, with its defaults:
// today's note on no memo yet.
TEST_F(DispatchE2E, TheNotesNotYetReturnedFromTheMenu) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
  ASSERT_TRUE(open(t, 2, 0, "DAFTAR SJ BELUM KEMBALI"));
  ASSERT_TRUE(pressAndSee(t, {"Enter", "Enter", "Enter", "Enter"}, "PILIHAN MEDIA LAPORAN"));
  t.send({"Enter"});
  saveReportAsText(t, dir, "SISAMEMO");
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape", "Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  const std::string text = fileText(dir / "SISAMEMO.txt");
  std::string line;
  for (const auto& l : screenLines(text))
    if (l.find("SJ-0000207") != std::string::npos) line = l;
  EXPECT_NE(line.find("10-12-2026 R001"), std::string::npos) << text;
  EXPECT_NE(line.find("Belum di Memo"), std::string::npos) << text;
}

}  // namespace

// A combined note opened, a note refused for standing in it twice, one
// added and saved; its recapitulation then lists the four notes.
TEST_F(DispatchE2E, ACombinedNoteEnteredAndRecapitulated) {
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "SJ Gabungan"));
  ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Down", "Enter"}, "Data Gagungan"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Daftar Barang Gabungan SJ"));
  // The form fills its five places and moves on by itself.
  ASSERT_TRUE(pressAndSee(t, {"JUAL+", "GAB-0001", "Enter"}, "SJ-0000204"));
  t.send({"Enter", "Enter", "Enter", "Enter"});
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000202", "Enter"}, "telah diisikan pada urutan ke 1"));
  t.send({"Enter", "C-y"});
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000201", "Enter", "PageDown"}, "yakin data akan disimpan (y/t)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "Rekap SJ Gabungan"));

  ASSERT_TRUE(pressAndSee(t, {"Down", "Enter"}, "Cetak SJ GABUNGAN"));
  t.send({"JUAL+", "GAB-0001", "Enter"});
  saveReportAsText(t, dir, "REKAPGAB");
  ASSERT_TRUE(shows(t, "Cetak SJ GABUNGAN"));
  // The list by delivery note, 50 lines to a page.
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Down", "Enter"}, "Baris/Hal"));
  t.send({"JUAL+", "GAB-0001", "Enter", "Enter"});
  saveReportAsText(t, dir, "BYSJ");
  ASSERT_TRUE(shows(t, "Baris/Hal"));
  // "Cetak Form": the handover proof of SJ-0000201 again.
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Up", "Enter"}, "Kode Form :"));
  t.send({"JUAL+", "SJ-0000201", "Enter", "Enter"});
  saveReportAsText(t, dir, "FORM");
  ASSERT_TRUE(shows(t, "Kode Form :"));
  ASSERT_TRUE(pressAndSee(t, {"Escape", "Escape", "Escape", "Escape"}, "Yakin akan keluar dari program ini"));
  t.send({"Enter"});
  EXPECT_TRUE(t.waitForExit()) << t.screen();
  const std::string text = fileText(dir / "REKAPGAB.txt");
  EXPECT_NE(text.find("SJ : SJ-0000202, SJ-0000203, SJ-0000204, SJ-0000201,"), std::string::npos) << text;
  int items = 0;
  for (const auto& l : screenLines(text)) items += l.find(" GD01") != std::string::npos;
  EXPECT_EQ(items, 4) << text;
  const std::string bySj = fileText(dir / "BYSJ.txt");
  EXPECT_NE(bySj.find("    Jumlah SJ-0000201"), std::string::npos) << bySj;
  EXPECT_NE(bySj.find("TOTAL"), std::string::npos) << bySj;
  const std::string proof = fileText(dir / "FORM.txt");
  EXPECT_NE(proof.find("BUKTI PENYERAHAN BARANG"), std::string::npos) << proof;
  EXPECT_NE(proof.find("Nomor     : SJ-0000201"), std::string::npos) << proof;
}
