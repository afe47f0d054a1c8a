// Branch and imaginary returns on the demo installation: booked into their
// set, counted into the goods-not-loaded register, replayed when realised
// again.
#include "returns/branch_return.h"
#include "returns/return_tables.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;

class BranchReturn : public DemoCopy {
 protected:
  double realised() {
    double q = 0;
    eachRow("EXPED7", [&](dbf::Area& a) {
      if (trim(a.str("INVOICE")) == "SJ-0000101" && trim(a.str("KODE")) == "BJ0005") q += a.num("REALISASI");
    });
    return q;
  }
  int liveRows(const std::string& table, const std::string& form, const std::string& number) {
    return count(table, [&](dbf::Area& a) { return a.str("FORM") == form && trim(a.str("INVOICE")) == number; });
  }
};

TEST_F(BranchReturn, IsBookedIntoThePSetAndCountedOnceHoweverOftenRealised) {
  const double before = balance("STOCKBP", "BJ0005", "GD01");
  ASSERT_TRUE(openBranchReturnTables());
  EXPECT_FALSE(branchReturnRealised("RJ-0000001"));
  EXPECT_FALSE(findBranchReturn("RJ-0009999"));
  auto src = findBranchReturn("RJ-0000001");
  ASSERT_TRUE(src);
  EXPECT_EQ(src->letter, 'J');
  EXPECT_EQ(src->note1, "Dari Jakarta/Pluit");
  for (int time = 0; time < 2; ++time) realiseBranchReturn(*src, "GD01", "1001");
  EXPECT_TRUE(branchReturnRealised("RJ-0000001"));

  // Re-realised with a line more, then with the line fewer again.
  SourceReturn more = *src;
  more.lines.push_back(more.lines.front());
  more.lines.back().qty = 6;
  realiseBranchReturn(more, "GD01", "1001");
  store::db().closeAll();
  EXPECT_EQ(realised(), 30);
  EXPECT_EQ(balance("STOCKBP", "BJ0005", "GD01"), before + 30);
  ASSERT_TRUE(openBranchReturnTables());
  realiseBranchReturn(*src, "GD01", "1001");
  store::db().closeAll();

  EXPECT_EQ(balance("STOCKBP", "BJ0005", "GD01"), before + 24);
  EXPECT_EQ(realised(), 24);
  EXPECT_EQ(liveRows("STOCKKP", "KRCB-", "RJ-0000001"), 1);
  eachRow("STOCKIJ", [](dbf::Area& a) {
    if (trim(a.str("INVOICE")) == "RJ-0000001") { EXPECT_EQ(trim(a.str("NOMOR")), "SUDAH REALISASI"); }
  });
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(BranchReturn, ImaginaryReturnsAreCheckedThenBookedAsKRCBZ) {
  ASSERT_TRUE(openImaginaryReturnTables(' '));
  SourceReturn src;
  bool again = false;
  EXPECT_EQ(findImaginaryReturn("IMG-0009999", src, again), ImaginaryCheck::Unknown);
  ASSERT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::Found);
  EXPECT_FALSE(again);
  const double before = balance("STOCK", "BJ0011", "GD03");
  realiseImaginaryReturn(src, "GD03", "1001");
  realiseImaginaryReturn(src, "GD03", "1001");
  store::db().closeAll();
  EXPECT_EQ(balance("STOCK", "BJ0011", "GD03"), before + 24);
  EXPECT_EQ(liveRows("KSTOCK", "KRCBZ", "IMG-0000001"), 1);
  EXPECT_EQ(problems(), std::vector<std::string>{});

  // With the P set as the working set the source itself is marked.
  ASSERT_TRUE(openImaginaryReturnTables('P'));
  ASSERT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::Found);
  realiseImaginaryReturn(src, "GD03", "1001");
  ASSERT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::Found);
  EXPECT_TRUE(again);
  store::db().closeAll();
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::returns::test
