// Which delivery note may stand on which memo. The demo's notes (a week
// before 10-12-2026): SJ-0000201 on no memo; 202 to 205 on the approved
// admin memo 0000000001; 206 on admin memo 0000000002, not approved; 203
// to 205 on driver memo 0000000001 (planned 05-12-2026); 204 and 205 on
// return memo 0000000001; 205 on receivables memo 0000000001.
#include "dispatch/memo_chain.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::dispatch {
namespace {

using returns::test::DemoCopy;
using returns::test::kToday;

class MemoRules : public DemoCopy {};

TEST_F(MemoRules, EachStageTakesOnlyTheNotesItsPredecessorsLetThrough) {
  const struct {
    int kind;
    const char* note;
    bool ok;
    std::string message;  // empty with !ok: refused without a word
  } cases[] = {
      {ADMIN, "SJ-9999999", false, ""},
      {ADMIN, "SJ-0000201", true, ""},
      {ADMIN, "SJ-0000202", false, "nomor sj SJ-0000202 sudah diexpedisi dg nomor 0000000001"},
      {ADMIN, "IMG-0000003", false, "nomor sj IMG-0000003 bukan surat jalan (form KRCB-)"},
      {DRIVER, "SJ-0000201", false, ""},
      {DRIVER, "SJ-0000206", false, "Memorandum 0000000002 belum approval"},
      {DRIVER, "SJ-0000202", true, ""},
      {DRIVER, "SJ-0000203", false, "nomor sj SJ-0000203 sudah diserahkan ke driver dg nomor 0000000001"},
      {DRIVER, "SJ-0000204", false, "nomor sj SJ-0000204 sudah dikembalikan ke ADM  [0000000001]"},
      {RETURN, "SJ-0000201", false, ""},
      {RETURN, "SJ-0000203", true, ""},
      {RETURN, "SJ-0000204", false, "nomor sj SJ-0000204 sudah dikembalikan ke admin dg nomor 0000000001"},
      {RECEIVABLES, "SJ-9999999", false, ""},
      {RECEIVABLES, "SJ-0000101", true, ""},
      {RECEIVABLES, "SJ-0000204", true, ""},
      {RECEIVABLES, "SJ-0000205", false, "nomor sj SJ-0000205 sudah diserahkan ke admin piutang dg no : 0000000001"},
  };
  ASSERT_TRUE(openMemoTables(' '));
  for (const auto& c : cases) {
    Memo memo;
    memo.kind = c.kind;
    memo.kdcb = "GDG";
    memo.lines = {MemoLine{}};
    memo.lines[0].invoice = c.note;
    const Verdict v = checkNote(memo, 0, memo.lines[0]);
    EXPECT_EQ(v.ok, c.ok) << c.kind << " " << c.note;
    EXPECT_EQ(v.message, c.message) << c.kind << " " << c.note;
  }
}

TEST_F(MemoRules, AcceptedNotesBringTheirFactsAndTwiceOnOneMemoIsRefused) {
  ASSERT_TRUE(openMemoTables(' '));
  Memo back;
  back.kind = RETURN;
  back.kdcb = "GDG";
  back.lines.resize(2);
  back.lines[0].invoice = "SJ-0000203";
  ASSERT_TRUE(checkNote(back, 0, back.lines[0]).ok);
  back.lines[1].invoice = "SJ-0000203";
  // The real date is proposed from the driver's plan; delivered until told otherwise.
  EXPECT_EQ(back.lines[0].tgKirim, (Date{2026, 12, 5}));
  EXPECT_TRUE(back.lines[0].terkirim);
  EXPECT_EQ(base::trim(back.lines[0].relasi), "R001");
  EXPECT_EQ(checkNote(back, 1, back.lines[1]).message, "nomor sj SJ-0000203 telah diisikan pada urutan ke 1");

  // A cancelled note stands on no memo.
  dbf::Area& inv = store::db().select("Invoice");
  inv.goTop();
  while (!inv.eof() && base::trim(inv.str("INVOICE")) != "SJ-0000201") inv.skip(1);
  ASSERT_FALSE(inv.eof());
  inv.lockRecord();
  inv.replace("BATAL", true);
  inv.unlock();
  Memo admin;
  admin.kdcb = "GDG";
  admin.lines.resize(1);
  admin.lines[0].invoice = "SJ-0000201";
  EXPECT_EQ(checkNote(admin, 0, admin.lines[0]).message, "nomor sj SJ-0000201 sudah dibatalkan");
}

TEST_F(MemoRules, DeliveryDatesFallInTheWeekAheadAndNeverOnASunday) {
  const Date sj{2026, 12, 4};
  const struct {
    Date date;
    bool ok;
    std::string message;
  } cases[] = {
      {{2026, 12, 4}, true, ""},                                 // the note's own day
      {{2026, 12, 3}, false, ""},                                // before the note
      {{2026, 12, 17}, true, ""},                                // a week from today
      {{2026, 12, 18}, false, ""},                               // eight days ahead
      {{2026, 12, 13}, false, "tidak boleh kirim hari minggu"},  // a Sunday
      {{}, false, ""},
  };
  for (const auto& c : cases) {
    const Verdict v = checkDeliveryDate(c.date, sj, kToday);
    EXPECT_EQ(v.ok, c.ok) << c.date.dtos();
    EXPECT_EQ(v.message, c.message) << c.date.dtos();
  }
}

}  // namespace
}  // namespace bjadi::dispatch
