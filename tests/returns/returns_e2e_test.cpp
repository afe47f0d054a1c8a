// The real program in a terminal on the demo installation: a printed
// delivery note is cancelled, an approved sales return and an imaginary
// return realised (with the refusals met on the way); then the tables on
// disk and bjadi-admin check are read back.
#include <gtest/gtest.h>

#include <functional>

#include "demo_installation.h"
#include "period_tables.h"
#include "platform/dbf/dbf.h"
#include "tmux_session.h"
#include "base/value.h"

namespace fs = std::filesystem;
namespace dbf = bjadi::dbf;
using bjadi::base::trim;

namespace {

class ReturnsE2E : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string out;
    ASSERT_EQ(demo.install("1001", "rahasia1", &out), 0) << out;
  }
  void eachRow(const fs::path& file, const std::function<void(dbf::Area&)>& row) {
    dbf::Session s;
    s.use(file.string(), false);
    auto& a = s.current();
    for (a.goTop(); !a.eof(); a.skip()) row(a);
  }
  double balance(const std::string& code, const std::string& wh) { return periodBalance(dir, code, wh); }

  DemoInstallation demo{"bjadi-returns-e2e"};
  const fs::path dir = demo.dir();
};

TEST_F(ReturnsE2E, CancelANoteAndRealiseAReturn) {
  const double bj5 = balance("BJ0005", "GD01"), bj6 = balance("BJ0006", "GD01"), bj11 = balance("BJ0011", "GD01");
  TmuxSession t(dir, demo.program(), demo.env);
  ASSERT_TRUE(signIn(t, "1001", "rahasia1"));

  // " Input ", "PEMBATALAN", "Batalkan SJ", with its own sign-in.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "PEMBATALAN"));
  ASSERT_TRUE(pressAndSee(t, {"E"}, "Batalkan SJ"));
  ASSERT_TRUE(pressAndSee(t, {"B"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"1001", "Enter", "rahasia1", "Enter"}, "PEMBATALAN SURAT JALAN"));
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000102", "Enter"}, "Surat Jalan belum dicetak diralat saja"));
  t.send({"Enter"});
  ASSERT_TRUE(pressAndSee(t, {"SJ-0000101", "Enter", "SALAH HARGA", "Enter"}, "Yakin data akan dibatalkan (Y/T)"));
  t.send({"Y"});
  ASSERT_TRUE(shows(t, "ALASAN BATAL : SALAH HARGA"));
  t.send({"Escape"});

  // "RETUR", "Realisasi per Nomor": the approved draft R1-0001.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "RETUR"));
  ASSERT_TRUE(pressAndSee(t, {"R"}, "Realisasi per Nomor"));
  t.send({"a"});
  ASSERT_TRUE(shows(t, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"1001", "Enter", "rahasia1", "Enter"}, "REALISASI RETUR by NOMOR"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "NOMOR R1"));
  ASSERT_TRUE(pressAndSee(t, {"R1-0001", "Enter"}, "Yakin data retur akan direalisasi (Y/T)"));
  ASSERT_TRUE(shows(t, "REALISASI RETUR PENJUALAN, NOMOR [R1-0001], GUDANG [GD01]"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "REALISASI RETUR by NOMOR"));
  t.send({"Escape"});

  // "Realisasi Retur dari Cabang" with an imaginary return's number: it is
  // no branch return, and that is said before anything is asked.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "RETUR"));
  ASSERT_TRUE(pressAndSee(t, {"R"}, "Realisasi Retur dari Cabang"));
  ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Down", "Enter"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"1001", "Enter", "rahasia1", "Enter"}, "REALISASI RETUR DARI CABANG"));
  ASSERT_TRUE(pressAndSee(t, {"IMG-0000001", "Enter"}, "Nomor Retur IMG-0000001 dari cabang belum ada"));
  EXPECT_EQ(t.screen().find("Ulang (Y/T)"), std::string::npos) << t.screen();
  t.send({"Enter"});
  t.send({"Escape"});

  // "Realisasi Retur Imajiner": a warehouse the installation does not list
  // is refused at its field; then realised into GD01, and offered again
  // only as a replay.
  ASSERT_TRUE(pressAndSee(t, {"M-i"}, "RETUR"));
  ASSERT_TRUE(pressAndSee(t, {"R"}, "Realisasi Retur Imajiner"));
  ASSERT_TRUE(pressAndSee(t, {"Down", "Down", "Down", "Down", "Enter"}, "OPERATOR YANG DIIJINKAN"));
  ASSERT_TRUE(pressAndSee(t, {"1001", "Enter", "rahasia1", "Enter"}, "REALISASI RETUR DARI IMAJINER"));
  ASSERT_TRUE(pressAndSee(t, {"IMG-0000001", "Enter", "GD09"}, "Gudang GD09 tidak terdaftar"));
  t.send({"Enter"});
  ASSERT_TRUE(pressAndSee(t, {"GD01"}, "Laporan Mau Dicetak Ke"));
  ASSERT_TRUE(pressAndSee(t, {"Enter"}, "Realisasi Retur dari gudang imajiner"));
  ASSERT_TRUE(shows(t, "ke Gudang : GD01"));
  t.send({"Escape"});
  if (!t.waitFor("yakin data akan direalisasi (Y/T)")) t.send({"Escape"});
  ASSERT_TRUE(shows(t, "yakin data akan direalisasi (Y/T)"));
  ASSERT_TRUE(pressAndSee(t, {"Y"}, "REALISASI RETUR DARI IMAJINER"));
  ASSERT_TRUE(pressAndSee(t, {"IMG-0000001", "Enter"}, "sudah direalisasi, akan diulang (Y/T)"));
  t.send({"T"});
  ASSERT_TRUE(leaveProgram(t, 4));

  // The note cancelled (its 48 pieces back), the return booked (24 in), the
  // imaginary return booked once.
  EXPECT_EQ(balance("BJ0005", "GD01"), bj5 + 48 + 24);
  EXPECT_EQ(balance("BJ0011", "GD01"), bj11 + 24);
  EXPECT_EQ(balance("BJ0006", "GD01"), bj6 + 24 + 12);
  int reversed = 0, credits = 0, approvals = 0;
  eachRow(dir / "data" / "PIUTANG.dbf", [&](dbf::Area& a) { reversed += a.num("DEBET") == -264000 ? 1 : 0; });
  eachRow(dir / "data" / "GIRO.dbf", [&](dbf::Area& a) { credits += trim(a.str("NOMOR")) == "R1-0001" ? 1 : 0; });
  eachRow(dir / "d:" / "data" / "sales" / "APP_RT1.dbf", [&](dbf::Area& a) { approvals += a.deleted() ? 0 : 1; });
  EXPECT_EQ(reversed, 1);
  EXPECT_EQ(credits, 2);
  EXPECT_EQ(approvals, 1);
  std::string out;
  EXPECT_EQ(runCommand(demo.admin() + " check " + shellQuote((dir / "data").string()) + " 2>&1", &out), 0) << out;
}

}  // namespace
