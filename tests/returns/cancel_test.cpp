// Cancelling delivery notes on the demo installation.
#include "base/dates.h"
#include "returns/cancel_delivery.h"
#include "returns/cancelled_lists.h"
#include "store/catalogue.h"
#include "returns/return_tables.h"
#include "returns/sales_return.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;

// Each call opens the cancel tables, cancels with reason "SALAH HARGA" as user "1001", and closes
// all tables again, so the balances, counts and snapshots read after it see only what the
// cancellation saved.
class Cancel : public DemoCopy {
 protected:
  // An empty adjustment Date is the default; the refusal cases pass a later day, and the last
  // check passes kToday itself.
  std::string cancel(const std::string& number, const Date& adjustment = {}) {
    EXPECT_TRUE(openCancelTables(' '));
    const std::string result = cancelDeliveryNote({number, "SALAH HARGA", "1001", "PST01 ", adjustment});
    store::db().closeAll();
    return result;
  }
  // Concatenated snapshots of every table a cancellation may touch; equal strings before and after
  // a call mean it wrote nothing.
  std::string everything() {
    return snapshot("INVOICE") + snapshot("KSTOCK") + snapshot("STOCK") + snapshot("MASTBRJ") + snapshot("PIUTANG");
  }
};

TEST_F(Cancel, APrintedSaleComesBackFlaggedAndItsReceivableIsReversedOnce) {
  const double gd01 = balance("STOCK", "BJ0005", "GD01"), total = itemTotal("BJ0005");
  EXPECT_EQ(cancel("SJ-0000101"), "");
  // The sale took 48 of BJ0005 out of GD01; cancelling puts them back into both the warehouse
  // balance and the item total.
  EXPECT_EQ(balance("STOCK", "BJ0005", "GD01"), gd01 + 48);
  EXPECT_EQ(itemTotal("BJ0005"), total + 48);
  // Both ledger rows of the note must carry the cancelled flag, not only the header.
  EXPECT_EQ(count("KSTOCK", [](dbf::Area& a) { return trim(a.str("INVOICE")) == "SJ-0000101" && a.logical("BATAL"); }),
            2);
  eachRow("INVOICE", [](dbf::Area& a) {
    if (trim(a.str("INVOICE")) != "SJ-0000101") return;
    EXPECT_TRUE(a.logical("BATAL"));
    EXPECT_EQ(trim(a.str("KTR1")), "SALAH HARGA");
    // KTR2 holds the cancellation day and the user number passed to cancelDeliveryNote.
    EXPECT_EQ(trim(a.str("KTR2")), "10-12-2026/1001");
  });
  std::vector<double> debets;
  eachRow("PIUTANG", [&](dbf::Area& a) {
    if (trim(a.str("NOTA")) == "SJ-0000101") debets.push_back(a.num("DEBET"));
  });
  // The original debit and exactly one reversal of equal size; the repeated cancellation below
  // must not add a second one.
  EXPECT_EQ(debets, (std::vector<double>{264000, -264000}));

  const std::string after = everything();
  // A second cancellation is refused by its message and leaves every snapshot unchanged.
  EXPECT_EQ(cancel("SJ-0000101"), "Surat Jalan sudah dibatalkan");
  EXPECT_EQ(everything(), after);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(Cancel, RefusalsChangeNothing) {
  // A note marked as an administrative return.
  {
    store::db().closeAll();
    ASSERT_TRUE(openCancelTables(' '));
    store::MovementDocument doc;
    doc.form = "JUAL+";
    doc.invoice = "SJ-0000199";
    doc.lastLineIsEntryRow = false;
    // KTR1 "RETUR ADMINISTRASI" with NOMOR_ID marks the note as an administrative return, and the
    // refusal quotes that NOMOR_ID.
    doc.header = {{"TANGGAL", kToday}, {"CETAK", true}, {"KTR1", std::string("RETUR ADMINISTRASI")},
                  {"NOMOR_ID", std::string("RA-77")}};
    doc.lines = {{"BJ0001", "GD01", 1, 0, {}, {}}};
    ASSERT_TRUE(store::saveMovement(doc));
    store::db().closeAll();
  }
  // A realised sales return.
  {
    // Booking the draft R1-0002 puts a JUAL- document under that number, which the cancellation
    // must refuse as not being a delivery note.
    ASSERT_TRUE(openSalesReturnTables(' ', "d:\\data\\sales\\"));
    auto draft = readDraft("R1-0002");
    ASSERT_TRUE(draft);
    ASSERT_EQ(bookSalesReturn({*draft, kToday, "", "", "1001"}), Booked::Yes);
    store::db().closeAll();
  }
  // Each case gives a number, an adjustment day and the exact refusal text expected.
  const struct {
    std::string number;
    Date adjustment;
    std::string message;
  } cases[] = {
      {"SJ-9999999", {}, "Surat Jalan belum terdaftar"},
      {"SJ-0000102", {}, "Surat Jalan belum dicetak diralat saja"},
      {"SJ-0000101", kToday.plusDays(1), "SJ sebelum tanggal 11-12-2026 tidak boleh dibatalkan"},
      {"SJ-0000199", {}, "Sudah Retur Administrasi, Nomor RA-77"},
      // A realised sales return is no delivery note: cancelling it here would
      // take its goods back out and leave the customer's credit.
      {"R1-0002", {}, "Nomor R1-0002 (JUAL-) bukan surat jalan, tidak bisa dibatalkan"},
  };
  // Taken after both setups, so each comparison covers only the refused cancellation.
  const std::string before = everything();
  for (const auto& c : cases) {
    EXPECT_EQ(cancel(c.number, c.adjustment), c.message) << c.number;
    EXPECT_EQ(everything(), before) << c.number;
  }
  // Dated on the adjustment day itself: accepted.
  EXPECT_EQ(cancel("SJ-0000101", kToday), "");
}

TEST_F(Cancel, AConversionTakesItsIncomingSideWithIt) {
  ASSERT_TRUE(openCancelTables(' '));
  // Saves one side of conversion KV-01: KNVS- takes 24 out of GD01, KNVSX brings 24 in, under the
  // same number.
  auto side = [](const char* form, const char* kode, bool out) {
    store::MovementDocument doc;
    doc.form = form;
    doc.invoice = "KV-01";
    doc.lastLineIsEntryRow = false;
    doc.header = {{"TANGGAL", kToday}, {"CETAK", true}};
    doc.rowFields = {{"TANGGAL", kToday}};
    store::MovementLine l;
    l.kode = kode;
    l.gudang = "GD01";
    (out ? l.keluar : l.masuk) = 24;
    doc.lines = {l};
    store::saveMovement(doc);
  };
  const double b1 = balance("STOCK", "BJ0001", "GD01"), b2 = balance("STOCK", "BJ0002", "GD01");
  side("KNVS-", "BJ0001", true);
  side("KNVSX", "BJ0002", false);
  store::db().closeAll();
  EXPECT_EQ(cancel("KV-01"), "");
  // Both balances are back where they started, so the cancellation reversed the outgoing and the
  // incoming side.
  EXPECT_EQ(balance("STOCK", "BJ0001", "GD01"), b1);
  EXPECT_EQ(balance("STOCK", "BJ0002", "GD01"), b2);
  // Both headers are flagged; a conversion has no receivable, so no reversal row appears.
  EXPECT_EQ(count("INVOICE", [](dbf::Area& a) { return trim(a.str("INVOICE")) == "KV-01" && a.logical("BATAL"); }), 2);
  EXPECT_EQ(count("PIUTANG", [](dbf::Area& a) { return trim(a.str("NOTA")) == "KV-01"; }), 0);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(Cancel, TheCheckReportsACancelledDocumentWithLiveRows) {
  EXPECT_EQ(cancel("SJ-0000101"), "");
  dbf::Session s;
  s.use((period() / "KSTOCK.dbf").string(), true, "K");
  dbf::Area& k = s.current();
  // Only the first ledger row of the note has its flag turned back, which leaves the note
  // disagreeing with its own rows.
  for (k.goTop(); !k.eof(); k.skip())
    if (trim(k.str("INVOICE")) == "SJ-0000101") {
      k.lockRecord();
      k.replace("BATAL", false);
      k.unlock();
      break;
    }
  // Closed before problems() so the check reads the changed file.
  s.closeAll();
  const auto p = problems();
  ASSERT_FALSE(p.empty());
  EXPECT_NE(p.back().find("JUAL+ SJ-0000101: dokumen dibatalkan, baris mutasinya tidak"), std::string::npos) << p.back();
}

TEST_F(Cancel, TheListOfCancelledNotesPutsTwoOnAPageWithTheRunningTotal) {
  ASSERT_TRUE(openCancelTables(' '));
  for (const char* number : {"SJ-0000201", "SJ-0000202"}) {
    store::MovementDocument doc;
    doc.form = "JUAL+";
    doc.invoice = number;
    doc.lastLineIsEntryRow = false;
    doc.header = {{"TANGGAL", kToday}, {"CETAK", true}, {"RELASI", std::string("R001")}};
    doc.rowFields = {{"TANGGAL", kToday}};
    store::MovementLine l;
    l.kode = "BJ0001";
    l.gudang = "GD01";
    l.keluar = 10;
    l.fields = {{"HARGA", 1000.0}};
    doc.lines = {l};
    store::saveMovement(doc);
  }
  store::db().closeAll();
  for (const char* number : {"SJ-0000101", "SJ-0000201", "SJ-0000202"}) EXPECT_EQ(cancel(number), "") << number;
  using store::Family;
  // Headers indexed by DTOS(TANGGAL) so the list can walk its date range.
  ASSERT_TRUE(openTables({{store::familyFile(Family::Ledger, ' '), "Kartu", "FORM+INVOICE"},
                          {store::familyFile(Family::Headers, ' '), "Invoice", "DTOS(TANGGAL)"},
                          {"KARYAWAN", "KARYAWAN", "NIK"}}));
  reports::MemorySink sink;
  // Three cancelled notes at two per page give two pages, one note on the second.
  listCancelled(sink, {kToday, kToday, 2, ""});
  ASSERT_EQ(sink.pages.size(), 2u);
  // Four heading lines, two note lines and two closing lines.
  EXPECT_EQ(sink.pages[0].size(), 4u + 2u + 2u);
  EXPECT_EQ(sink.pages[1].size(), 4u + 1u + 2u);
  // The first row of the list: the running number, the note number, then the date.
  EXPECT_EQ(sink.pages[0][4].lap.substr(0, 32), "   1 SJ-0000101      10-12-2026 ");
  EXPECT_NE(sink.pages[0][4].lap.find("SALAH HARGA          10-12-2026 ADMINISTRATOR"), std::string::npos)
      << sink.pages[0][4].lap;
  // The last line of the last page carries the total 284,000: SJ-0000101's 264,000 plus two notes
  // of 10 pieces at 1,000.
  EXPECT_EQ(sink.pages[1].back().lap, std::string(31, ' ') + "Jumlah " + "        284,000.00");
}

}  // namespace
}  // namespace bjadi::returns::test
