// Saving memoranda: numbers from the counter of their kind and branch code,
// re-saves, and what a save writes beyond the memo (the delivery date into
// the note, the delivery onto the administration's memo line).
#include "dispatch/memo_chain.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "store/stock/memo_check.h"
#include "base/value.h"

namespace bjadi::dispatch {
namespace {

using base::trim;
using returns::test::DemoCopy;
using returns::test::kToday;

// Fixture with helpers that build, load and alter memos on the demo copy, so each test starts from
// the demo's memos and counters.
class MemoSave : public DemoCopy {
 protected:
  // Builds a memo of the given kind and branch code, dated kToday, from a list of notes. Each note
  // is checked the way a desk would check it, so an accepted note brings its facts into the line.
  // An empty list gives a memo with no lines. A refused note fails the test but still stays on the
  // memo.
  Memo memo(int kind, std::vector<const char*> notes, const std::string& kdcb = "GDG") {
    Memo m;
    m.kind = kind;
    m.kdcb = kdcb;
    m.date = kToday;
    for (const char* n : notes) {
      m.lines.push_back({});
      m.lines.back().invoice = n;
      // The index passed is that of the line just appended, so checkNote sees only the earlier
      // lines when it looks for the same note twice.
      EXPECT_TRUE(checkNote(m, m.lines.size() - 1, m.lines.back()).ok) << n;
    }
    return m;
  }
  // Reads an existing GDG memo by kind and number; the test fails if loadMemo finds nothing.
  Memo loaded(int kind, const char* number) {
    Memo m;
    m.kind = kind;
    m.kdcb = "GDG";
    m.number = number;
    EXPECT_TRUE(loadMemo(m, kToday)) << number;
    return m;
  }
  // Overwrites KET of the SETUP counter record whose key is padded to 10 characters. A failed seek
  // ends only this helper, not the calling test.
  void setCounter(const std::string& key, const std::string& ket) {
    dbf::Area& setup = store::db().select("SETUP");
    ASSERT_TRUE(setup.seek(base::pad(key, 10)));
    setup.lockRecord();
    setup.replace("KET", ket);
    setup.unlock();
  }
  // An empty list means checkMemoRecords found nothing inconsistent in the memo tables under
  // root().
  std::vector<std::string> memoProblems() const { return store::checkMemoRecords(root()); }
};

TEST_F(MemoSave, NewMemosTakeTheNextNumberOfTheirCounter) {
  ASSERT_TRUE(openMemoTables(' '));
  // The demo already holds admin memos 0000000001 and 0000000002, so the GDG admin counter yields
  // 0000000003.
  const SaveOutcome first = saveMemo(memo(ADMIN, {"SJ-0000201"}), "1001", kToday);
  EXPECT_EQ(first.number, std::optional<std::string>("0000000003"));
  EXPECT_EQ(first.message, "Nomor memo ke gudang ini : 0000000003");

  const struct {
    const char* name;
    std::function<void()> before;
    Memo memo;
    std::string message;
  } refused[] = {
      {"no notes", [] {}, memo(ADMIN, {}), "nomor :  tidak terbentuk"},
      {"no counter", [] {}, memo(RECEIVABLES, {"SJ-0000101"}, "XYZ"),
       "Setup Nomerator MPJKXYZ belum dibuat, Hubungi Admin"},
      {"counter behind", [&] { setCounter("MPJKGDG", "0"); }, memo(RECEIVABLES, {"SJ-0000101"}),
       "Memo PAJAK GDG 0000000001 Sudah terdaftar"},
  };
  for (const auto& c : refused) {
    c.before();
    // The snapshot is taken after c.before() runs, so the counter edit of "counter behind" is part
    // of the baseline. The comparison then shows only that the refused save itself wrote nothing.
    const std::string before = snapshot("MEMPJK1") + snapshot("MEMADM1") + snapshot("SETUP");
    const SaveOutcome out = saveMemo(c.memo, "1001", kToday);
    EXPECT_FALSE(out.number) << c.name;
    EXPECT_EQ(out.message, c.message) << c.name;
    // For "counter behind", KET "0" makes the next number 0000000001. That is receivables memo
    // 0000000001 of the demo, so the save is refused and no existing memo is overwritten.
    EXPECT_EQ(snapshot("MEMPJK1") + snapshot("MEMADM1") + snapshot("SETUP"), before) << c.name;
  }
  EXPECT_EQ(memoProblems(), std::vector<std::string>{});
}

TEST_F(MemoSave, TheDriverMemoDatesTheNoteAndTheReturnMemoReportsTheDelivery) {
  ASSERT_TRUE(openMemoTables(' '));
  Memo driver = memo(DRIVER, {"SJ-0000202"});
  driver.date = Date{2026, 12, 9};
  // The line's delivery date is 10-12, but the note's KIRIM below is expected to carry the memo
  // date, 9-12.
  driver.lines[0].tgKirim = Date{2026, 12, 10};
  ASSERT_TRUE(saveMemo(driver, "2001", kToday).number);
  EXPECT_EQ(count("INVOICE", [](dbf::Area& a) {
              return trim(a.str("INVOICE")) == "SJ-0000202" && a.date("KIRIM") == Date{2026, 12, 9};
            }),
            1);

  Memo back = memo(RETURN, {"SJ-0000203"});
  back.lines[0].tgKirim = {};
  // A return line without a delivery date blocks the whole save.
  EXPECT_EQ(saveMemo(back, "2001", kToday).message, "tidak bisa disimpan, karena ada tg. kirim yg kosong");
  back.lines[0].tgKirim = Date{2026, 12, 7};
  back.lines[0].jam = "16:40";
  back.lines[0].notes = "TOKO TUTUP";
  back.lines[0].terkirim = false;
  ASSERT_TRUE(saveMemo(back, "2001", kToday).number);
  // The return line's date, time, notes and not-delivered flag are copied onto the note's line in
  // the admin memo table MEMADM2.
  EXPECT_EQ(count("MEMADM2", [](dbf::Area& a) {
              return trim(a.str("INVOICE")) == "SJ-0000203" && a.date("TG_KIRIM") == Date{2026, 12, 7} &&
                     trim(a.str("JAM_KIRIM")) == "16:40" && trim(a.str("NOTES")) == "TOKO TUTUP" &&
                     !a.logical("TERKIRIM");
            }),
            1);
  EXPECT_EQ(memoProblems(), std::vector<std::string>{});
}

TEST_F(MemoSave, ResavesReuseTheRecordsUntilTheMemoIsApprovedOrChangedElsewhere) {
  ASSERT_TRUE(openMemoTables(' '));
  // Approved: no longer changed.
  Memo approved = loaded(ADMIN, "0000000001");
  EXPECT_TRUE(approved.approved);
  // An approved memo cannot be saved again, even unchanged.
  EXPECT_EQ(saveMemo(approved, "1001", kToday).message, "Memo ke Gdg 0000000001 sudah Approval");

  // Both copies of 0000000002 are read before either is saved. The second save is therefore stale
  // and is refused below.
  Memo a = loaded(ADMIN, "0000000002"), b = loaded(ADMIN, "0000000002");
  a.lines.push_back({});
  a.lines.back().invoice = "SJ-0000201";
  ASSERT_TRUE(checkNote(a, 1, a.lines.back()).ok);
  EXPECT_TRUE(saveMemo(a, "1001", kToday).number);
  // The memo now has two lines: its own SJ-0000206 and the added SJ-0000201.
  EXPECT_EQ(count("MEMADM2", [](dbf::Area& r) { return trim(r.str("NOMOR")) == "0000000002"; }), 2);
  // b was read before a was saved.
  EXPECT_EQ(saveMemo(b, "1001", kToday).message, "Memo 0000000002 telah diubah di workstation lain, panggil ulang");

  // Emptied, the memo goes, and its notes are free again.
  Memo emptied = loaded(ADMIN, "0000000002");
  // A memo whose lines all have an empty invoice is saved by deleting its header and every line.
  for (auto& l : emptied.lines) l.invoice.clear();
  EXPECT_TRUE(saveMemo(emptied, "1001", kToday).number);
  EXPECT_EQ(count("MEMADM1", [](dbf::Area& r) { return trim(r.str("NOMOR")) == "0000000002"; }), 0);
  EXPECT_EQ(count("MEMADM2", [](dbf::Area& r) { return trim(r.str("NOMOR")) == "0000000002"; }), 0);
  Memo again = memo(ADMIN, {"SJ-0000206", "SJ-0000201"});
  // The deletion does not wind the counter back: the freed SJ-0000206 goes onto a new memo
  // numbered 0000000003, not 0000000002.
  EXPECT_EQ(saveMemo(again, "1001", kToday).number, std::optional<std::string>("0000000003"));
  EXPECT_EQ(memoProblems(), std::vector<std::string>{});
}

TEST_F(MemoSave, AnExpeditionTakesTheMonthsDeliveredNotesOnce) {
  ASSERT_TRUE(openMemoTables(' '));
  // SJ-0000201 becomes an administrative return.
  dbf::Area& inv = store::db().select("Invoice");
  for (inv.goTop(); !inv.eof() && trim(inv.str("INVOICE")) != "SJ-0000201"; inv.skip(1)) {
  }
  ASSERT_FALSE(inv.eof());
  inv.lockRecord();
  // A NOMOR_ID starting "RA-" is what turns SJ-0000201 into the administrative return listed
  // below, as not delivered.
  inv.replace("NOMOR_ID", std::string("RA-0001"));
  inv.unlock();

  Memo exp;
  exp.kind = EXPEDITION;
  exp.kdcb = "GDG";
  exp.date = kToday;
  // From the 8th: the walk starts on the 1st of the month.
  exp.lines = expeditionCandidates(exp, "SJ-00002", Date{2026, 12, 8}, kToday);
  ASSERT_EQ(exp.lines.size(), 3u);
  EXPECT_EQ(exp.lines[0].invoice, "SJ-0000201");
  EXPECT_FALSE(exp.lines[0].terkirim);
  EXPECT_EQ(exp.lines[0].notes, "RETUR ADMINISTRASI");
  EXPECT_EQ(exp.lines[1].invoice, "SJ-0000204");
  EXPECT_TRUE(exp.lines[1].terkirim);
  EXPECT_EQ(exp.lines[2].invoice, "SJ-0000205");

  const SaveOutcome out = saveMemo(exp, "1001", kToday);
  EXPECT_EQ(out.message, "Nomor Expedisi SJ ke PUSAT ini : 0000000001");
  // Once saved, the same notes are not offered again, even with no prefix and from the 1st.
  EXPECT_TRUE(expeditionCandidates(exp, "", Date{2026, 12, 1}, kToday).empty());
  EXPECT_EQ(memoProblems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::dispatch
