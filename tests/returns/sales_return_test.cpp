// Realising approved sales returns on the demo installation.
#include <fstream>

#include "returns/return_tables.h"
#include "returns/sales_return.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;

// Tests call open() before each booking step and store::db().closeAll() before reading balances,
// counts or snapshots back from the files.
class SalesReturn : public DemoCopy {
 protected:
  // A failed open is a fatal gtest failure, but ASSERT in a helper only returns from the helper,
  // so the calling test goes on.
  void open() { ASSERT_TRUE(openSalesReturnTables(' ', "d:\\data\\sales\\")); }
  // What the screen does for one approved number.
  Booked realise(const std::string& number, double nilai = -1) {
    // Needs both an approval row that is approved and a readable draft; if either is missing the
    // EXPECTs record it and DraftMissing is returned without booking.
    auto a = findApproval(number);
    EXPECT_TRUE(a && a->approved) << number;
    auto d = readDraft(number);
    EXPECT_TRUE(d) << number;
    if (!a || !d) return Booked::DraftMissing;
    Booking b{*d, a->tanggal, a->alasan1, a->alasan2, "1001"};
    // A negative nilai, the default -1, keeps the draft's own value; 0 or more replaces it, and 0
    // is used to book with no credit.
    if (nilai >= 0) b.draft.nilai = nilai;
    const Booked result = bookSalesReturn(b);
    // Only a Yes result removes the approval, so a refused or already-entered booking leaves it in
    // place for another attempt.
    if (result == Booked::Yes) removeApproval(number);
    return result;
  }
  // NOMOR is trimmed before comparing, while FORM is compared exactly as read.
  int giro(const std::string& form) {
    return count("GIRO", [&](dbf::Area& a) { return a.str("FORM") == form && trim(a.str("NOMOR")) == "R1-0001"; });
  }
  // Reads APP_RT1.dbf by its path under salesDir() and skips deleted rows, so a removed approval
  // counts 0.
  int approvals(const std::string& number) {
    return count((salesDir() / "APP_RT1.dbf").string(),
                 [&](dbf::Area& a) { return !a.deleted() && trim(a.str("NOMOR")) == number; });
  }
};

// Booking R1-0001 raises BJ0005 by 24 and BJ0006 by 12 in GD01, writes two JUAL- KSTOCK rows with
// MASUK above 0, one RETR+ and one RETRC GIRO row, sets APPROVAL and REALISASI on the draft and
// removes only R1-0001's approval.
TEST_F(SalesReturn, IsBookedOnceWithItsCreditAndTheApprovalGoesLast) {
  const double b5 = balance("STOCK", "BJ0005", "GD01"), b6 = balance("STOCK", "BJ0006", "GD01");
  open();
  // R1-0002 has an approval row that is not yet approved and R1-0003 has none; R1-0002's row must
  // survive the booking of R1-0001.
  auto list = findApproval("R1-0002");
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->approved);
  EXPECT_FALSE(findApproval("R1-0003"));

  EXPECT_EQ(realise("R1-0001"), Booked::Yes);
  EXPECT_FALSE(findApproval("R1-0001"));
  store::db().closeAll();
  EXPECT_EQ(balance("STOCK", "BJ0005", "GD01"), b5 + 24);
  EXPECT_EQ(balance("STOCK", "BJ0006", "GD01"), b6 + 12);
  EXPECT_EQ(count("KSTOCK", [](dbf::Area& a) { return a.str("FORM") == "JUAL-" && a.num("MASUK") > 0; }), 2);
  EXPECT_EQ(giro("RETR+"), 1);
  double kredit = 0;
  eachRow("GIRO", [&](dbf::Area& a) {
    if (a.str("FORM") == "RETRC") kredit = a.num("KREDIT");
  });
  EXPECT_EQ(kredit, 100000);  // the tax inside 1,100,000
  eachRow("DRAFTR1", [](dbf::Area& a) {
    if (trim(a.str("NOMOR")) == "R1-0001") { EXPECT_TRUE(a.logical("APPROVAL") && a.logical("REALISASI")); }
  });
  EXPECT_EQ(approvals("R1-0001"), 0);
  EXPECT_EQ(approvals("R1-0002"), 1);

  // Realised already: nothing more is written.
  open();
  // Booking the same draft again gives AlreadyEntered, and stock and GIRO counts stay as the first
  // booking left them.
  auto d = readDraft("R1-0001");
  ASSERT_TRUE(d);
  EXPECT_EQ(bookSalesReturn({*d, kToday, "DPP", "", "1001"}), Booked::AlreadyEntered);
  store::db().closeAll();
  EXPECT_EQ(balance("STOCK", "BJ0005", "GD01"), b5 + 24);
  EXPECT_EQ(giro("RETR+") + giro("RETRC"), 2);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

// With its lines cleared the draft is refused with a reason in why; KSTOCK and STOCK match their
// earlier snapshots, and the approval stays because bookSalesReturn is called directly, not
// through realise().
TEST_F(SalesReturn, ADraftWithoutPiecesIsRefusedAndNothingIsBooked) {
  open();
  auto d = readDraft("R1-0001");
  ASSERT_TRUE(d);
  Booking b{*d, kToday, "", "", "1001"};
  b.draft.lines.clear();
  const std::string before = snapshot("KSTOCK") + snapshot("STOCK");
  std::string why;
  EXPECT_EQ(bookSalesReturn(b, &why), Booked::Refused);
  EXPECT_FALSE(why.empty());
  store::db().closeAll();
  EXPECT_EQ(snapshot("KSTOCK") + snapshot("STOCK"), before);
  EXPECT_EQ(approvals("R1-0001"), 1);
}

// After a real booking, REALISASI is reset on the draft; realise() must still find the existing
// return header, give AlreadyEntered, write no stock and keep the approval, since only Yes removes
// it.
TEST_F(SalesReturn, AnExistingReturnHeaderRefusesAndKeepsTheApproval) {
  open();
  auto d = readDraft("R1-0001");
  ASSERT_TRUE(d);
  Booking b{*d, kToday, "", "", "1001"};
  EXPECT_EQ(bookSalesReturn(b), Booked::Yes);
  // Undo the draft's flags, as if the header came another way.
  dbf::Area& h = store::db().select("DRAFTR1");
  // The DRAFTR1 key is the number padded to 20 characters; the record is locked for the replace
  // and unlocked after.
  ASSERT_TRUE(h.seek(base::pad("R1-0001", 20)));
  h.lockRecord();
  h.replace("REALISASI", false);
  h.unlock();
  const std::string before = snapshot("KSTOCK") + snapshot("STOCK");
  EXPECT_EQ(realise("R1-0001"), Booked::AlreadyEntered);
  store::db().closeAll();
  EXPECT_EQ(snapshot("KSTOCK") + snapshot("STOCK"), before);
  EXPECT_EQ(approvals("R1-0001"), 1);
}

// A nilai of 0 still books the return, yet writes neither a RETR+ nor a RETRC GIRO row.
TEST_F(SalesReturn, AValueOfZeroCreditsNothing) {
  open();
  EXPECT_EQ(realise("R1-0001", 0), Booked::Yes);
  store::db().closeAll();
  EXPECT_EQ(giro("RETR+") + giro("RETRC"), 0);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(SalesReturn, AMissingOrDamagedApprovalDirectoryIsNamedAndNothingOpens) {
  EXPECT_FALSE(openSalesReturnTables(' ', "d:\\tidak\\ada\\"));
  EXPECT_TRUE(store::db().aliases().empty());
  // Overwriting APP_RT1.dbf with plain text leaves a file that is not a table, so opening fails
  // and no alias stays open.
  std::ofstream(salesDir() / "APP_RT1.dbf", std::ios::trunc) << "bukan tabel";
  EXPECT_FALSE(openSalesReturnTables(' ', "d:\\data\\sales\\"));
  EXPECT_TRUE(store::db().aliases().empty());
}

}  // namespace
}  // namespace bjadi::returns::test
