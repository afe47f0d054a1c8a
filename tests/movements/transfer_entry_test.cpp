// The outgoing transfer screen driven with scripted keys over real tables.
#include <cstdlib>
#include <fstream>

#include "movements/transfers.h"
#include "platform/console/keys.h"
#include "transfer_fixture.h"

namespace bjadi::movements::test {
namespace {

class OutgoingTransfer : public TransferData {};

TEST_F(OutgoingTransfer, NewDocumentTakesNumberAndStock) {
  header("");
  line("A001", 2);  // 24 pieces
  line("A002", 1);  // 10 pieces
  save();
  leave();
  MTSAG1();

  EXPECT_EQ(balance("A001", "G1"), 76);
  EXPECT_EQ(balance("A002", "G1"), 40);
  EXPECT_EQ(itemTotal("A001"), 96);
  EXPECT_EQ(balance("A001", "G2"), 20);  // in transit: not yet received
  auto rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 2u);  // the blank last line is not written
  EXPECT_EQ(rows[0].invoice, "MTS-P-0000042");
  EXPECT_EQ(rows[0].urutan, "  1");
  EXPECT_EQ(rows[1].urutan, "  2");
  EXPECT_EQ(rows[0].keluar, 24);
  EXPECT_EQ(rows[0].op, "M-");
  EXPECT_EQ(base::trim(setupKet("CABANG").substr(29)), "42");
}

TEST_F(OutgoingTransfer, CorrectionReplaysTheSavedRow) {
  header("");
  line("A001", 2);
  save();
  header("MTS-P-0000042");
  press({key::RIGHT, key::RIGHT});  // to the boxes of line 1
  type("1");
  press({key::ENTER, key::F10, 'Y'});  // no number announcement for a correction
  leave();
  MTSAG1();
  EXPECT_EQ(balance("A001", "G1"), 88);
  EXPECT_EQ(itemTotal("A001"), 108);
  auto rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].keluar, 12);
}

TEST_F(OutgoingTransfer, DeletedLineIsReusedWhenTheDocumentGrowsAgain) {
  header("");
  line("A001", 1);  // 12
  line("A002", 1);  // 10
  line("ZZ01", 1);  // 1
  line("A001", 2);  // 24
  save();
  // Remove line 3: rows 1, 2 keep their lines, row 3 takes the former
  // line 4, row 4 is deleted and its pieces come back.
  header("MTS-P-0000042");
  press({key::DOWN, key::DOWN, key::DEL, key::F10, 'Y'});
  auto rows = ledger("MTSAG");
  leave();
  MTSAG1();
  rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].kode, "A001");
  EXPECT_EQ(rows[2].keluar, 24);
  EXPECT_EQ(rows[2].urutan, "  3");
  EXPECT_TRUE(rows[3].deleted);
  EXPECT_EQ(balance("ZZ01", "G1"), 3);
  EXPECT_EQ(balance("A001", "G1"), 64);

  // Adding a line back undeletes row 4 instead of appending, and its pieces
  // are taken only once.
  header("MTS-P-0000042");
  press({key::END});  // the entry line
  line("ZZ01", 2);
  press({key::F10, 'Y'});
  leave();
  MTSAG1();
  rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_FALSE(rows[3].deleted);
  EXPECT_EQ(rows[3].kode, "ZZ01");
  EXPECT_EQ(balance("ZZ01", "G1"), 1);
  EXPECT_EQ(balance("A002", "G1"), 40);
  EXPECT_EQ(itemTotal("ZZ01"), 1);
}

TEST_F(OutgoingTransfer, TwoLinesOfOneItemShareTheStock) {
  header("");
  line("A002", 3);  // 30 of 50
  type("A002");
  press({key::ENTER, key::ENTER});
  type("3");
  press({key::ENTER});       // 30 more: refused, 20 left
  press({key::ENTER});       // the message
  type("2");                 // still in the cell: 20 fit
  press({key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER});
  save();
  leave();
  MTSAG1();
  EXPECT_EQ(balance("A002", "G1"), 0);
  auto rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].keluar, 20);
}

// A quantity above the stock: refused unless the item is exempt by a
// prefix of its code listed in SETUP.
struct ShortCase {
  const char* code;
  int boxes;
  double expectBalance;
};
class StockRefusal : public OutgoingTransfer, public ::testing::WithParamInterface<ShortCase> {};

TEST_P(StockRefusal, FollowsTheExemptionList) {
  const ShortCase c = GetParam();
  header("");
  type(c.code);
  press({key::ENTER, key::ENTER});
  type(std::to_string(c.boxes));
  press({key::ENTER});
  if (std::string(c.code) != "ZZ01")
    // The message, then give up the cell; the line holds no pieces, so F10
    // finds an empty document, and Esc leaves it.
    press({key::ENTER, key::ESC, key::F10, ' ', key::ESC});
  else
    press({key::F10, 'Y', key::ENTER});
  leave();
  MTSAG1();
  EXPECT_EQ(balance(c.code, "G1"), c.expectBalance);
}
INSTANTIATE_TEST_SUITE_P(Cases, StockRefusal,
                         ::testing::Values(ShortCase{"ZZ01", 5, -2},    // "ZZ" is listed
                                           ShortCase{"A002", 6, 50}));  // 60 > 50: nothing taken

TEST_F(OutgoingTransfer, QuestionMarkPicksFromTheSendersBalances) {
  header("", "G2", "G1");  // G2 holds only A001
  type("?");
  press({key::ENTER, key::ENTER});  // the pick list, then its first row
  press({key::ENTER});
  type("1");
  press({key::ENTER});
  type("0");
  press({key::ENTER, key::ENTER, key::ENTER});
  save();
  leave();
  MTSAG1();
  auto rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].kode, "A001");
  EXPECT_EQ(rows[0].gudang, "G2");
  EXPECT_EQ(balance("A001", "G2"), 8);
}

TEST_F(OutgoingTransfer, F10OnACompletedLastLineWritesIt) {
  header("");
  type("A001");
  press({key::ENTER, key::ENTER});
  type("1");
  press({key::ENTER});
  type("0");
  press({key::ENTER});  // the cursor stands on the quantity of the only line
  save();
  leave();
  MTSAG1();
  auto rows = ledger("MTSAG");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].keluar, 12);
}

TEST_F(OutgoingTransfer, EscAsksBeforeAbandoningLines) {
  header("");
  press({key::ESC});  // only the entry line: leaves at once
  header("");
  line("A001", 1);
  press({key::ESC, 'T'});  // stays
  press({key::ESC, 'Y'});  // abandons
  leave();
  MTSAG1();
  EXPECT_TRUE(ledger("MTSAG").empty());
  EXPECT_EQ(balance("A001", "G1"), 100);
}

TEST_F(OutgoingTransfer, EqualWarehousesAreRefused) {
  header("", "G1", "G1");
  press({key::ENTER});  // "gudang tidak boleh sama"
  leave();
  MTSAG1();
  EXPECT_TRUE(ledger("MTSAG").empty());
}

TEST_F(OutgoingTransfer, MovementTonesAndDelOnTheEntryLine) {
  header("");
  press({key::UP, key::DOWN, key::LEFT, key::DEL, key::ESC});
  leave();
  MTSAG1();
  std::vector<double> tones;
  for (const auto& t : script.tones()) tones.push_back(t.frequency);
  EXPECT_EQ(tones, (std::vector<double>{400, 300, 200}));
}

TEST_F(OutgoingTransfer, ABranchWithoutCounterRowSavesNothing) {
  ASSERT_TRUE(store::BUKAFILE("SETUP", false, 5, "fixture"));
  store::db().current().attachIndex("setup");
  ASSERT_TRUE(store::db().current().seek("CABANG"));
  store::LOCK_REC();
  store::db().current().replace("SETUP", "XCABANG");
  store::db().current().unlock();
  store::db().close("fixture");
  header("");
  line("A001", 1);
  press({key::F10, 'Y', key::ENTER});  // the message: no number could be drawn
  press({key::ESC, 'Y'});
  leave();
  MTSAG1();
  EXPECT_TRUE(ledger("MTSAG").empty());
  EXPECT_EQ(balance("A001", "G1"), 100);
}

class Realisation : public OutgoingTransfer {
 protected:
  void sendOne() {
    header("");
    line("A001", 2);
    save();
    leave();
    MTSAG1();
  }
};

TEST_F(Realisation, BooksTheLinesIntoTheReceivingWarehouse) {
  sendOne();
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER});  // number, then the receiver as proposed
  press({key::F10, 'Y'});
  leave();
  MTSAG3();
  EXPECT_EQ(balance("A001", "G2"), 44);
  EXPECT_EQ(balance("A001", "G1"), 76);
  EXPECT_EQ(itemTotal("A001"), 120);
  auto rows = ledger("MTSGD");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].invoice, "MTS-P-0000042");
  EXPECT_EQ(rows[0].masuk, 24);
  EXPECT_EQ(rows[0].op, "M+");
  EXPECT_EQ(rows[0].urutan, "  1");

  // Once realised the outgoing side may not be changed, nor realised again.
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER});  // "sudah realisasi, ndak boleh dikoreksi"
  press({key::ESC});
  MTSAG1();
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER, key::ESC});
  MTSAG3();
  EXPECT_EQ(ledger("MTSGD").size(), 1u);
  EXPECT_EQ(balance("A001", "G2"), 44);
}

TEST_F(Realisation, TheFormIsMarkedPrintedOnlyWhenItWentToAPrinter) {
  sendOne();
  setenv("BJADI_REPORT_DIR", (dir / "rep").c_str(), 1);
  setenv("BJADI_RAW_PRINTER", (dir / "lpt.prn").c_str(), 1);
  auto printed = [&] {
    bool p = false;
    eachRecord("INVOICE", [&](dbf::Area& a) { p = a.logical("CETAK"); });
    return p;
  };
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER, key::ESC});  // the output choice abandoned
  press({key::ESC});
  MTSAG2();
  EXPECT_FALSE(printed());
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER, 'P', key::ENTER, key::ENTER, key::ENTER, key::ENTER});
  press({key::ESC});
  MTSAG2();
  EXPECT_TRUE(printed());
  std::ifstream in(dir / "lpt.prn", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(bytes.find("MUTASI BARANG ANTAR GUDANG"), std::string::npos);
  EXPECT_NE(bytes.find("NOMOR      : MTS-P-0000042"), std::string::npos);
  unsetenv("BJADI_RAW_PRINTER");
  unsetenv("BJADI_REPORT_DIR");
}

TEST_F(Realisation, ANumberWithoutTransferEndsTheScreen) {
  type("NOPE");
  press({key::ENTER});
  MTSAG3();
  EXPECT_TRUE(ledger("MTSGD").empty());
}

TEST_F(Realisation, OnlyTheOperatorsWarehouseMayReceive) {
  sendOne();
  base::state().ZKODEGUDANG = "G3";
  type("MTS-P-0000042");
  press({key::ENTER, key::ENTER});
  press({key::ENTER});  // "Harus direalisasi oleh orang gudang G3"
  press({key::ESC});
  MTSAG3();
  EXPECT_TRUE(ledger("MTSGD").empty());
}

}  // namespace
}  // namespace bjadi::movements::test
