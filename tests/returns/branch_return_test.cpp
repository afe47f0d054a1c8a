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
  for (int time = 0; time < 2; ++time) EXPECT_EQ(realiseBranchReturn(*src, "GD01", "1001"), "");
  EXPECT_TRUE(branchReturnRealised("RJ-0000001"));

  // Re-realised with a line more than the register of its delivery note
  // holds (24 of 24 counted already): refused, nothing changes.
  SourceReturn more = *src;
  more.lines.push_back(more.lines.front());
  more.lines.back().qty = 6;
  EXPECT_EQ(realiseBranchReturn(more, "GD01", "1001"),
            "Barang tidak termuat SJ SJ-0000101 kode BJ0005 nomor 1 hanya 24, retur menjadikannya 30: perbaiki "
            "registernya dulu");
  store::db().closeAll();
  EXPECT_EQ(realised(), 24);
  EXPECT_EQ(balance("STOCKBP", "BJ0005", "GD01"), before + 24);
  ASSERT_TRUE(openBranchReturnTables());
  EXPECT_EQ(realiseBranchReturn(*src, "GD01", "1001"), "");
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
  EXPECT_EQ(realiseImaginaryReturn(src, "GD03", "1001"), "");
  EXPECT_EQ(realiseImaginaryReturn(src, "GD03", "1001"), "");
  store::db().closeAll();
  EXPECT_EQ(balance("STOCK", "BJ0011", "GD03"), before + 24);
  EXPECT_EQ(liveRows("KSTOCK", "KRCBZ", "IMG-0000001"), 1);
  EXPECT_EQ(problems(), std::vector<std::string>{});

  // The source in the P set is marked, so the P set sees it realised.
  ASSERT_TRUE(openImaginaryReturnTables('P'));
  EXPECT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::RealisedElsewhere);
  store::db().closeAll();
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

// The head office into its own set, the damaged-goods clerk into the P set,
// the branch into its set: whichever comes first books the return, every
// later one is refused at the number and again by the save itself.
class ImaginaryReturnInThreeSets : public BranchReturn, public ::testing::WithParamInterface<std::string> {};

TEST_P(ImaginaryReturnInThreeSets, BooksItsPiecesOnce) {
  const std::string sets = GetParam();
  int booked = 0;
  for (char set : sets) {
    ASSERT_TRUE(openImaginaryReturnTables(set));
    SourceReturn src;
    bool again = false;
    EXPECT_EQ(findImaginaryReturn("IMG-0000001", src, again),
              booked == 0 ? ImaginaryCheck::Found : ImaginaryCheck::RealisedElsewhere)
        << set;
    const std::string refusal = realiseImaginaryReturn(src, "GD03", "1001");
    EXPECT_EQ(refusal, booked == 0 ? "" : "Retur IMG-0000001 sudah direalisasi di tabel lain") << set;
    if (refusal.empty()) {
      ++booked;
      // In the same set it may be realised again: a replay, no more pieces.
      ASSERT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::Found);
      EXPECT_TRUE(again);
      EXPECT_EQ(realiseImaginaryReturn(src, "GD03", "1001"), "");
    }
    store::db().closeAll();
  }
  double pieces = 0;
  for (const char* ledger : {"KSTOCK", "STOCKKP", "STOCKKJ"})
    eachRow(ledger, [&](dbf::Area& a) {
      if (a.str("FORM") == "KRCBZ" && trim(a.str("INVOICE")) == "IMG-0000001") pieces += a.num("MASUK");
    });
  EXPECT_EQ(pieces, 24);
  eachRow("STOCKIP", [](dbf::Area& a) {
    if (a.str("FORM") == "KRCB-" && trim(a.str("INVOICE")) == "IMG-0000001") {
      EXPECT_EQ(trim(a.str("NOMOR")), "SUDAH REALISASI");
    }
  });
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EachOrder, ImaginaryReturnInThreeSets,
                         ::testing::Values(" PJ", " JP", "P J", "PJ ", "J P", "JP "));

// A realisation the save refuses writes nothing and says why: a warehouse
// the installation does not list, a source cancelled meanwhile.
TEST_F(BranchReturn, RefusedRealisationsSaySoAndWriteNothing) {
  auto books = [&] { return snapshot("KSTOCK") + snapshot("INVOICE") + snapshot("STOCK") + snapshot("MASTBRJ"); };
  const std::string before = books();
  ASSERT_TRUE(openImaginaryReturnTables(' '));
  SourceReturn src;
  bool again = false;
  ASSERT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::Found);
  EXPECT_NE(realiseImaginaryReturn(src, "GD09", "1001"), "");
  store::db().closeAll();
  EXPECT_EQ(books(), before);

  {
    dbf::Session s;
    s.use((period() / "STOCKIP.dbf").string(), true, "P");
    for (s.current().goTop(); !s.current().eof(); s.current().skip(1))
      if (trim(s.current().str("INVOICE")) == "IMG-0000001") {
        s.current().lockRecord();
        s.current().replace("BATAL", true);
        s.current().unlock();
      }
  }
  ASSERT_TRUE(openImaginaryReturnTables(' '));
  EXPECT_EQ(findImaginaryReturn("IMG-0000001", src, again), ImaginaryCheck::Cancelled);
  EXPECT_EQ(realiseImaginaryReturn(src, "GD03", "1001"), "Retur IMG-0000001 sudah dibatalkan");
  store::db().closeAll();
  EXPECT_EQ(books(), before);
}

}  // namespace
}  // namespace bjadi::returns::test
