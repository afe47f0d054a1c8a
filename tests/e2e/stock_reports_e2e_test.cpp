// The stock reports of "Laporan", "Stock" from the menu to the viewer, in the
// real program on a demo installation: each case fills its form as an
// operator would and looks for a figure of the demo data on the first page.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "demo_installation.h"
#include "tmux_session.h"

namespace {

struct Step {
  std::vector<std::string> keys;
  std::string see;
};

struct Case {
  const char* name;
  int entry;                 // position in the "Stock" menu
  const char* signInNik;     // the report's own sign-in (nullptr: none)
  const char* signInName;
  std::vector<Step> form;    // up to the printer choice
  std::vector<std::string> viewerKeys;
  std::vector<std::string> expected;
};

const char* const kPrinterChoice = "Laporan Mau Dicetak Ke";

const std::vector<Case>& cases() {
  static const std::vector<Case> list = {
      {"STA", 0, "1001", "ADMINISTRATOR",
       {{{"rahasia1", "Enter"}, "- STOCK AKHIR -"},
        {{"BJ0021", "Enter", "GD01", "Enter", "Enter", "Enter", "Enter"}, "PILIHAN MEDIA LAPORAN"},
        {{"Enter"}, kPrinterChoice}},
       {},
       {"STOCK AKHIR (PUSAT)  GUDANG : GD01",
        "  1 BJ0021                BISKUIT KACANG 100 G           528        22"}},
      {"STPG", 1, "1001", "ADMINISTRATOR",
       {{{"rahasia1", "Enter"}, "STOCK AKHIR"},
        {{"BJ0021", "Enter", "Enter", "Enter", "Enter", "Enter"}, "PILIHAN MEDIA LAPORAN"},
        {{"Enter"}, kPrinterChoice}},
       {},
       {"  2 BJ0021                BISKUIT KACANG 100 G GD02           792        33"}},
      // One warehouse; the opening balance of 24 cartons of 24 pieces less
      // the transfer of 01-12, nothing moved since. The unsuffixed set has
      // the title Stock Akhir gives it.
      {"STP 2", 3, "1001", "ADMINISTRATOR",
       {{{"rahasia1", "Enter"}, "Stock per Tanggal : "},
        {{"BJ0021", "Enter", "Enter", "GD01", "Enter", "Enter"}, "Output laporan"},
        {{"t"}, kPrinterChoice}},
       {},
       {"STOCK Per TANGGAL PUSAT", "Per Tanggal 10-12-2026",
        "BJ0021     GD01 BISKUIT KACANG 100 G BJ00               528      22.00"}},
      // The head office: of its two shipments to branch J since 01-11 the
      // second (48 x 3,825) has not arrived.
      {"STP 1 cabang P", 2, "6001", "DWI LESTARI",
       {{{"rahasia1", "Enter"}, "Stock per Tanggal : PUSAT"},
        {{"Enter", "Enter", "01112026", "Enter"}, "Output laporan"},
        {{"t"}, kPrinterChoice}},
       {"PageDown", "PageDown", "PageDown", "PageDown", "End"},
       {"Nilai Barang Dalam Perjalanan         183,600.00"}},
      // GD01 and GD02 in the first and third field: two columns.
      {"STPGB", 4, nullptr, nullptr,
       {{{"BJ000", "Enter", "Enter", "GD01", "Enter", "GD02", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter",
          "Enter", "Enter"},
         kPrinterChoice}},
       {},
       {"KODE       NAMA                 GOLONGAN       JUMLAH      GD01      GD02",
        "BJ0001     BISKUIT COKLAT 100 G BJ00              576       288       288"}},
      // A warehouse the installation does not have is refused. The opening
      // rows count as adjustment; the closing stock and value.
      {"MT", 5, nullptr, nullptr,
       {{{"BJ0021", "Enter", "Enter", "XX99"}, "Gudang XX99 tidak terdaftar"},
        {{"Space", "GD01", "01122026", "Enter", "Enter"}, kPrinterChoice}},
       {"End"},
       {"BJ0021     GD01 BISKUIT KACANG 1      0       600       528     22       3564000"}},
      {"JP", 6, nullptr, nullptr,
       {{{"01122026", "Enter", "Enter", "Enter", "Enter", "Enter", "Enter"}, "Tekan K)KRCB+"},
        {{"m"}, "OutPut Laporan"},
        {{"Enter"}, kPrinterChoice}},
       {},
       {"JOURNAL MUTASI BARANG", "Periode : 01-12-2026 s/d 10-12-2026",
        "  1 01-12-2026 0000000001      BJ0021     BISKUIT KACANG 100 G   6,750.00"}},
  };
  return list;
}

TEST(StockReportsE2E, EachReportFromTheMenuToTheViewer) {
  DemoInstallation demo{"bjadi-e2e-reports"};
  std::string out;
  ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    TmuxSession t(demo.dir(), demo.program(), demo.env);
    ASSERT_TRUE(signIn(t, "1001", "rahasia1"));
    ASSERT_TRUE(pressAndSee(t, {"M-l"}, "Lap pengiriman"));
    ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Enter"}, "Stock per Tanggal Gabungan"));
    std::vector<std::string> open(static_cast<size_t>(c.entry), "Down");
    open.push_back("Enter");
    if (c.signInNik) {
      ASSERT_TRUE(pressAndSee(t, open, "OPERATOR YANG DIIJINKAN"));
      ASSERT_TRUE(pressAndSee(t, {c.signInNik, "Enter"}, c.signInName));
    } else {
      t.send(open);
    }
    for (const Step& s : c.form) ASSERT_TRUE(pressAndSee(t, s.keys, s.see));
    ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Halaman : 1/"));  // "Monitor": the viewer
    if (!c.viewerKeys.empty()) t.send(c.viewerKeys);
    for (const std::string& e : c.expected) EXPECT_TRUE(shows(t, e));
    if (c.entry == 0) {
      // Leaving the output menu after the viewer takes one Esc: back at the form.
      ASSERT_TRUE(pressAndSee(t, {"Escape"}, kPrinterChoice));
      ASSERT_TRUE(pressAndSee(t, {"Escape"}, "Kode Barang"));
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      EXPECT_EQ(t.screen().find("PILIHAN MEDIA LAPORAN"), std::string::npos) << t.screen();
    }
  }
}

}  // namespace
