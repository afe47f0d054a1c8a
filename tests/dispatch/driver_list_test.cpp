// The goods of the demo's driver memo 0000000001 (SJ-0000203 to 205: 96,
// 120 and 144 pieces of BJ0023 to BJ0025, 24 to a box, 6 to a pack) by
// item, by note, and as the recapitulation of its notes.
#include "dispatch/driver_lists.h"
#include "returns_fixture.h"

namespace bjadi::dispatch {
namespace {

using returns::test::DemoCopy;
using returns::test::kToday;

class DriverList : public DemoCopy {};

TEST_F(DriverList, EachWayListsEveryNoteWithItsBoxesPacksAndPieces) {
  ASSERT_TRUE(openMemoTables(' '));
  Memo memo;
  memo.kind = DRIVER;
  memo.kdcb = "GDG";
  memo.number = "0000000001";
  ASSERT_TRUE(loadMemo(memo, kToday));
  const struct {
    char kind;
    std::string line;  // a line that must be there
  } cases[] = {
      {'D', "  1 BJ0023     "},
      {'D', "SJ-0000204            5       0       0       120"},
      {'S', "  3 SJ-0000205      BJ0025"},
      {'S', "T O T A L      15       0       0       360"},
      {'R', "  1 SJ-0000203      04-12-2026 TOKO MAJU JAYA"},
      {'R', "05-12-2026/SABTU      4    0      0"},
  };
  for (const auto& c : cases) {
    reports::MemorySink sink;
    driverList(c.kind, memo, 55, sink);
    ASSERT_EQ(sink.pages.size(), 1u) << c.kind;
    std::string text;
    for (const auto& l : sink.pages[0]) text += l.lap + "\n";
    EXPECT_NE(text.find(c.line), std::string::npos) << c.kind << "\n" << text;
  }
}

}  // namespace
}  // namespace bjadi::dispatch
