// The head office's shipment reports over the multi-branch fixture: the
// document lookup in the other branches, the arrival recapitulation, the
// shipment and return comparisons and recaps, with hand-checked figures.
#include "branch_fixture.h"
#include "reports/arrival_output.h"
#include "reports/arrival_request.h"

namespace bjadi::reports::test {
namespace {

class BranchReports : public BranchData {
 protected:
  ArrivalResult arrival(Date from = {2026, 5, 1}, Date to = {2026, 5, 31}) {
    BranchDocuments branches;
    EXPECT_TRUE(openArrivalTables(branches));
    ArrivalRequest r;
    r.from = from;
    r.to = to;
    ArrivalResult result = arrivalRecap(r, branches);
    store::db().closeAll();
    return result;
  }
};

TEST_F(BranchReports, LookupOpensEachFamilyOnceAndMatchesTheWholeNumber) {
  removeFamily('N');
  BranchDocuments branches;
  ASSERT_TRUE(branches.open(kEveryBranch, BranchDocuments::kHeaders | BranchDocuments::kLedgers));
  EXPECT_EQ(branches.missing(), "N");
  EXPECT_EQ(branches.missingText(), "Tabel cabang tidak ada: STOCKIN");
  EXPECT_TRUE(branches.anyMissing("JN"));
  EXPECT_FALSE(branches.anyMissing("JS"));
  // Every other family is open under its own alias, the missing one is not.
  EXPECT_NE(store::db().find("BrInvJ"), nullptr);
  EXPECT_NE(store::db().find("BrKartuE"), nullptr);
  EXPECT_EQ(store::db().find("BrKartuN"), nullptr);
  const struct {
    const char* form;
    const char* number;
    char first;
  } cases[] = {{"KRCB+", "K001", 'S'}, {"KRCB+", "K003", 'J'}, {"KRCB+", "K00", '\0'},
               {"KRCB+", "K002", '\0'}, {"KRCB-", "K001", '\0'}};
  for (const auto& c : cases) {
    EXPECT_EQ(branches.firstHolding(kEveryBranch, BranchDocuments::kHeaders, c.form, c.number), c.first)
        << c.form << c.number;
    EXPECT_EQ(branches.firstHolding(kEveryBranch, BranchDocuments::kLedgers, c.form, c.number), c.first)
        << c.form << c.number;
  }
  dbf::Area* rows = branches.seek('S', BranchDocuments::kLedgers, "KRCB+", "K001");
  ASSERT_NE(rows, nullptr);
  double received = 0;
  for (; BranchDocuments::onDocument(*rows, "KRCB+", "K001"); rows->skip()) received += rows->num("MASUK");
  EXPECT_EQ(received, 26);
}

TEST_F(BranchReports, ArrivalRecapSplitsShipmentsUnderWayAndArrived) {
  const ArrivalResult result = arrival();
  EXPECT_EQ(result.missingBranches, "");
  ASSERT_EQ(result.rows.size(), 4u);
  const ArrivalRow& w1 = result.rows[0];
  EXPECT_EQ(w1.gudang, "W1  ");
  EXPECT_EQ(w1.opening, 100);
  EXPECT_EQ(w1.production, 50);
  EXPECT_EQ(w1.transferIn, 0);
  EXPECT_EQ(w1.transferOut, 20);
  const int sby = 2, lain = kOtherDestination, btm = kBatam, dist = 15;
  std::array<double, kDestinations> underWay{}, arrived{};
  underWay[sby] = 10;  // K002: booked nowhere
  underWay[btm] = 10;  // SJ01: no receipt at the Batam site
  arrived[sby] = 20;   // K001: in branch S's headers
  arrived[lain] = 30;  // K003: in branch J's, relation of no destination
  arrived[btm] = 40;   // K004: the Batam site's receipt, whatever the relation
  arrived[dist] = 10;  // K006: the head office's KRCBX
  EXPECT_EQ(w1.underWay, underWay);
  EXPECT_EQ(w1.arrived, arrived);
  // The sales return moves no column but the closing stock; cancelled,
  // excluded and later rows count nowhere.
  EXPECT_EQ(w1.closing, 100 + 50 - 20 - 10 - 30 - 40 - 10 + 5 - 20 - 10);
  // Opening only: listed.
  EXPECT_EQ(result.rows[1].gudang, "W2  ");
  EXPECT_EQ(result.rows[1].closing, 30);
  // Opening -5 and 5 moved in: listed all the same (it moved).
  EXPECT_EQ(result.rows[2].gudang, "W3  ");
  EXPECT_EQ(result.rows[2].transferIn, 5);
  EXPECT_EQ(result.rows[2].closing, 0);
  EXPECT_EQ(result.rows[3].kode, "B002      ");
  EXPECT_EQ(result.rows[3].arrived[sby], 6);
  // Every shipment of the period is in exactly one destination column.
  double shipped = 0;
  for (const auto& r : result.rows)
    for (int d = 0; d < kDestinations; ++d) shipped += r.underWay[d] + r.arrived[d];
  EXPECT_EQ(shipped, 20 + 10 + 30 + 40 + 10 + 10 + 6);
}

TEST_F(BranchReports, ArrivalRecapNamesAMissingBranchFamilyInsteadOfUnderWay) {
  removeFamily('N');
  const ArrivalResult result = arrival();
  EXPECT_EQ(result.missingBranches, "Tabel cabang tidak ada: STOCKIN");
  const ArrivalRow& w1 = result.rows[0];
  EXPECT_EQ(w1.underWay[2], 0);   // K002 is no longer called under way
  EXPECT_EQ(w1.unchecked, 10);
  EXPECT_EQ(w1.arrived[2], 20);   // found elsewhere: still decided
}

TEST_F(BranchReports, ArrivalRecapPeriodEdges) {
  // Before every row: nothing to list. In June the May rows open the stock;
  // W3 (nothing left, nothing moved) is passed over.
  const ArrivalResult early = arrival({2026, 3, 1}, {2026, 3, 31});
  EXPECT_TRUE(early.rows.empty());
  const ArrivalResult june = arrival({2026, 6, 1}, {2026, 6, 30});
  ASSERT_EQ(june.rows.size(), 3u);
  EXPECT_EQ(june.rows[0].underWay[2], 3);  // K007
  EXPECT_EQ(june.rows[0].opening, 15);  // May's closing
  EXPECT_EQ(june.rows[0].closing, 12);
  EXPECT_EQ(june.rows[2].opening, -6);
}

}  // namespace
}  // namespace bjadi::reports::test
