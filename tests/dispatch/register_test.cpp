// The older register (MEMOSJ): a note on one memorandum only, and numbers
// past those on file whatever the counter says.
#include "dispatch/overdue_letter.h"
#include "dispatch/register.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::dispatch {
namespace {

using returns::test::DemoCopy;
using returns::test::kToday;

// Fixture for the MEMOSJ register and its handovers on the demo copy.
class RegisterMemo : public DemoCopy {
 protected:
  // One-line register dated kToday for a note, already checked, ready to save.
  Register fresh(const char* note) {
    Register r;
    r.date = kToday;
    r.lines.resize(1);
    r.lines[0].noSj = note;
    EXPECT_TRUE(checkRegisterLine(r, 0, r.lines[0]).ok) << note;
    return r;
  }
  // Overwrites KET of the MEMORANDUM counter under a record lock.
  void setCounter(const std::string& ket) {
    dbf::Area& setup = store::db().select("SETUP");
    ASSERT_TRUE(setup.seek(base::pad("MEMORANDUM", 10)));
    setup.lockRecord();
    setup.replace("KET", ket);
    setup.unlock();
  }
};

TEST_F(RegisterMemo, ANoteStandsOnOneMemorandumAndNumbersSkipThoseOnFile) {
  ASSERT_TRUE(openRegisterTables());
  // Without a counter the first is 0000000001 (and the counter is made).
  EXPECT_EQ(saveRegister(fresh("SJ-0000101"), kToday).number, std::optional<std::string>("0000000001"));
  Register again;
  again.lines.resize(1);
  again.lines[0].noSj = "SJ-0000101";
  // A second register cannot take a note that is already on memo 0000000001.
  EXPECT_EQ(checkRegisterLine(again, 0, again.lines[0]).message, "No Sj : SJ-0000101 ini telah masuk ke momo No. 0000000001");
  again.lines[0].noSj = "SJ-9999999";
  EXPECT_FALSE(checkRegisterLine(again, 0, again.lines[0]).ok);

  setCounter("0000000007");
  // Counter at 7 gives 0000000008. Set back to 7, the next save gives 0000000009, because 8 is
  // already on file: numbers skip those in MEMOSJ, whatever the counter says.
  EXPECT_EQ(saveRegister(fresh("SJ-0000102"), kToday).number, std::optional<std::string>("0000000008"));
  setCounter("0000000007");
  EXPECT_EQ(saveRegister(fresh("SJ-0000201"), kToday).number, std::optional<std::string>("0000000009"));

  Register loaded;
  loaded.number = "0000000008";
  ASSERT_TRUE(loadRegister(loaded));
  ASSERT_EQ(loaded.lines.size(), 1u);
  EXPECT_EQ(loaded.lines[0].noSj, "SJ-0000102");
  // Loading fills the line's relation name from the note, not only its number.
  EXPECT_EQ(loaded.lines[0].relasiName.substr(0, 14), "TOKO MAJU JAYA");
}

TEST_F(RegisterMemo, AHandoverMarksItsNotesReturnedAndGivesBackTheOnesItDrops) {
  ASSERT_TRUE(openRegisterTables());
  Register reg = fresh("SJ-0000101");
  reg.lines.push_back({});
  reg.lines[1].noSj = "SJ-0000102";
  ASSERT_TRUE(checkRegisterLine(reg, 1, reg.lines[1]).ok);
  ASSERT_TRUE(saveRegister(reg, kToday).number);

  Handover h;
  // With no handover saved yet, the proposal is 0000000001.
  h.number = proposedHandoverNumber();
  EXPECT_EQ(h.number, "0000000001");
  h.date = kToday;
  h.lines.resize(1);
  h.lines[0].noSj = "SJ-0000101";
  ASSERT_TRUE(checkHandoverLine(h, 0, h.lines[0]).ok);
  // Checking the line fills in the register memo that holds the note.
  EXPECT_EQ(h.lines[0].memo, "0000000001");
  ASSERT_TRUE(saveHandover(h, kToday).number);
  // Counts MEMOSJ rows of the note whose KEMBALI flag is set.
  auto returned = [&](const char* note) {
    return count("MEMOSJ", [&](dbf::Area& a) { return base::trim(a.str("NO_SJ")) == note && a.logical("KEMBALI"); });
  };
  EXPECT_EQ(returned("SJ-0000101"), 1);
  EXPECT_EQ(returned("SJ-0000102"), 0);

  // The line now names the other note.
  Handover again;
  again.number = "0000000001";
  ASSERT_TRUE(loadHandover(again));
  // The handover is re-saved with another note. The note it drops loses its flag, and the new one
  // gains it.
  again.lines[0].noSj = "SJ-0000102";
  ASSERT_TRUE(checkHandoverLine(again, 0, again.lines[0]).ok);
  ASSERT_TRUE(saveHandover(again, kToday).number);
  EXPECT_EQ(returned("SJ-0000101"), 0);
  EXPECT_EQ(returned("SJ-0000102"), 1);
  // The proposal advances only once handover 0000000001 is on file.
  EXPECT_EQ(proposedHandoverNumber(), "0000000002");

  // Only uppercase Y, N and B are accepted; a lowercase letter or an empty flag is refused.
  for (const char* flag : {"Y", "N", "B"}) EXPECT_TRUE(approvalFlagAccepted(flag)) << flag;
  for (const char* flag : {"X", "", "y"}) EXPECT_FALSE(approvalFlagAccepted(flag)) << flag;
}

TEST_F(RegisterMemo, TheLetterListsNotesNotBackAfterTheDuration) {
  ASSERT_TRUE(openRegisterTables());
  const struct {
    const char* note;
    int daysAgo;
  } memos[] = {{"SJ-0000101", 2}, {"SJ-0000102", 1}, {"SJ-0000201", 3}};
  for (const auto& m : memos) {
    Register r = fresh(m.note);
    // The three registers are dated 2, 1 and 3 days before kToday.
    r.date = kToday.plusDays(-m.daysAgo);
    ASSERT_TRUE(saveRegister(r, kToday).number) << m.note;
  }
  // SJ-0000201 came back.
  Handover h;
  h.number = proposedHandoverNumber();
  h.date = kToday;
  h.lines.resize(1);
  h.lines[0].noSj = "SJ-0000201";
  ASSERT_TRUE(checkHandoverLine(h, 0, h.lines[0]).ok);
  ASSERT_TRUE(saveHandover(h, kToday).number);

  OverdueRequest request;
  request.today = kToday;
  request.days = overdueDays();
  EXPECT_EQ(request.days, 2);
  const auto rows = overdueRows(request);
  // With a duration of 2 days, SJ-0000102 (1 day old) is too recent and SJ-0000201 was handed
  // back. Only SJ-0000101, exactly 2 days old, is listed, so the boundary day counts.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].noSj, "SJ-0000101");
  EXPECT_EQ(rows[0].boxes, 3);  // 48 of BJ0005 and 24 of BJ0006, 24 to a box
  reports::MemorySink sink;
  overdueLetter(request, rows, sink);
  ASSERT_EQ(sink.pages.size(), 1u);
}

}  // namespace
}  // namespace bjadi::dispatch
