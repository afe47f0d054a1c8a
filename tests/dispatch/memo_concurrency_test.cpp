// Two workstations (processes) at the memoranda at once: a note lands on
// one memo of a kind, a memo is approved once, numbers are issued once.
#include <algorithm>

#include "dispatch/memo_chain.h"
#include "returns_fixture.h"
#include "store/stock/memo_check.h"
#include "base/value.h"

namespace bjadi::dispatch {
namespace {

using base::trim;
using returns::test::DemoCopy;
using returns::test::kToday;

class TwoDesks : public DemoCopy {
 protected:
  static std::vector<int> sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }
};

TEST_F(TwoDesks, ApproveOneMemoOnce) {
  const auto codes = inParallel(2, [&](int i) {
    if (!openMemoTables(' ')) return 3;
    meet(i);
    const Verdict v = approveMemo(ADMIN, "GDG", "0000000002", kToday);
    if (v.ok) return 0;
    return v.message == "Memo ke Gdg 0000000002 sudah Approval" ? 1 : 2;
  });
  EXPECT_EQ(sorted(codes), (std::vector<int>{0, 1}));
  EXPECT_EQ(count("MEMADM1", [](dbf::Area& a) { return trim(a.str("NOMOR")) == "0000000002" && a.logical("APPROVAL"); }),
            1);
}

TEST_F(TwoDesks, OneNoteOnOneMemoAndEveryNumberOnce) {
  // Both put SJ-0000201 on a new admin memo (one of them gets it); then
  // both number a memo of their own notes.
  const auto codes = inParallel(2, [&](int i) {
    if (!openMemoTables(' ')) return 3;
    Memo m;
    m.kdcb = "GDG";
    m.date = kToday;
    m.lines.resize(1);
    m.lines[0].invoice = "SJ-0000201";
    if (!checkNote(m, 0, m.lines[0]).ok) return 4;
    meet(i);
    const SaveOutcome first = saveMemo(m, "1001", kToday);
    Memo own;
    own.kind = RECEIVABLES;
    own.kdcb = "GDG";
    own.date = kToday;
    own.lines.resize(1);
    own.lines[0].invoice = i == 0 ? "SJ-0000101" : "SJ-0000204";
    if (!checkNote(own, 0, own.lines[0]).ok || !saveMemo(own, "1001", kToday).number) return 5;
    if (first.number) return 0;
    return first.message == "nomor sj SJ-0000201 sudah diexpedisi dg nomor 0000000003" ? 1 : 2;
  });
  EXPECT_EQ(sorted(codes), (std::vector<int>{0, 1}));
  EXPECT_EQ(count("MEMADM2", [](dbf::Area& a) { return trim(a.str("INVOICE")) == "SJ-0000201"; }), 1);
  EXPECT_EQ(count("MEMPJK1", [](dbf::Area& a) { return trim(a.str("NOMOR")) != "0000000001"; }), 2);
  EXPECT_EQ(store::checkMemoRecords(root()), std::vector<std::string>{});
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::dispatch
