// A workstation ended abruptly at random moments while it realises sales
// returns: after every kill the next start finishes what the save journal
// holds, the balances and item totals equal the ledger, and every return is
// wholly realised (the "JUAL-" header and row, the customer's credit, for a
// tax-base return its tax correction, the draft marked) or not at all.
#include <cstdlib>

#include "returns/return_tables.h"
#include "returns/sales_return.h"
#include "returns_fixture.h"
#include "stock/kill_rounds.h"
#include "store/access.h"
#include "store/stock/movement_save.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;
std::string salesReturnNumber(int round, int n) { return "RS" + std::to_string(round) + "-" + std::to_string(n); }
// Odd positions are tax-base returns: 1 and 3 of the 4 in a round.
bool taxBase(int n) { return n % 2 == 1; }

class SalesReturnKill : public DemoCopy {
 protected:
  bool open() { return openSalesReturnTables(' ', "d:\\data\\sales\\"); }

  // One DRAFTR1 record per return of every round is written before any round runs. The store is
  // then closed so each round's child opens the tables itself.
  void makeDrafts(int rounds) {
    ASSERT_TRUE(open());
    for (int round = 0; round < rounds; ++round)
      for (int n = 0; n < kReturnsPerRound; ++n)
        appendRecord("DRAFTR1", {{"NOMOR", salesReturnNumber(round, n)}, {"TANGGAL", kToday},
                                 {"RELASI", std::string("TOKO01")}, {"GUDANG", std::string("GD01")},
                                 {"NILAI", 1100.0}});
    store::db().closeAll();
  }

  // Every booking is one line of 5 BJ0005 on SJ-0000101, value 1100. Only tax-base returns carry
  // the "DPP" tax reason, which should yield a RETRC correction.
  Booking booking(const std::string& no, int n) {
    Booking b;
    b.draft.number = no;
    b.draft.relasi = "TOKO01";
    b.draft.gudang = "GD01";
    b.draft.nilai = 1100;
    DraftLine l;
    l.position = "1";
    l.kode = "BJ0005";
    l.qty = 5;
    l.invoice = "SJ-0000101";
    b.draft.lines = {l};
    b.realisedOn = kToday;
    b.taxReason = taxBase(n) ? "DPP" : "";
    b.operatorNik = "1001";
    return b;
  }

  struct State {
    int headers = 0, credits = 0, corrections = 0;
    std::vector<double> rows;
    bool marked = false;
  };
  State state(const std::string& no) {
    State s;
    // The same predicate picks the return's live INVOICE headers and KSTOCK rows: form kReturnForm
    // and trimmed INVOICE equal to the number.
    auto ours = [&](dbf::Area& a) { return !a.deleted() && a.str("FORM") == kReturnForm && trim(a.str("INVOICE")) == no; };
    s.headers = count("INVOICE", ours);
    eachRow("KSTOCK", [&](dbf::Area& a) {
      if (ours(a)) s.rows.push_back(a.num("MASUK"));
    });
    s.credits = count("GIRO", [&](dbf::Area& a) { return a.str("FORM") == "RETR+" && trim(a.str("NOMOR")) == no; });
    s.corrections = count("GIRO", [&](dbf::Area& a) { return a.str("FORM") == "RETRC" && trim(a.str("NOMOR")) == no; });
    eachRow("DRAFTR1", [&](dbf::Area& a) {
      // The draft counts as marked only with both REALISASI and APPROVAL set. If rows repeat, the
      // last matching one decides.
      if (trim(a.str("NOMOR")) == no) s.marked = a.logical("REALISASI") && a.logical("APPROVAL");
    });
    return s;
  }
};

TEST_F(SalesReturnKill, AKilledRealisationEndsWholeOrAbsent) {
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  // BJADI_KILL_ROUNDS overrides the 40 rounds.
  makeDrafts(env ? std::atoi(env) : 40);
  // A failed ASSERT in makeDrafts only leaves makeDrafts, so the test stops here.
  if (HasFatalFailure()) return;
  const bjadi::test::KillSeries series = bjadi::test::runKillRounds(
      root(), 20261216,
      [&](int round, const std::function<void()>& ready) {
        if (!open()) throw std::runtime_error("tables");
        ready();
        // Any return not booked throws in the child.
        for (int n = 0; n < kReturnsPerRound; ++n)
          if (bookSalesReturn(booking(salesReturnNumber(round, n), n)) != Booked::Yes)
            throw std::runtime_error(salesReturnNumber(round, n) + " not booked");
      },
      [&](int round, const bjadi::test::KillRound& r) {
        EXPECT_EQ(problems(), std::vector<std::string>{}) << "round " << round;
        // The returns are booked in turn: those booked come first.
        int booked = 0;
        for (int n = 0; n < kReturnsPerRound; ++n) {
          const std::string no = salesReturnNumber(round, n);
          const State s = state(no);
          // An absent return may leave no rows, credit, correction or mark.
          if (s.headers == 0) {
            EXPECT_TRUE(s.rows.empty()) << no;
            EXPECT_EQ(s.credits + s.corrections, 0) << no;
            EXPECT_FALSE(s.marked) << no;
            continue;
          }
          // booked must equal the position, so the present returns form a prefix. For example, 0
          // and 1 present, 2 absent and 3 present fails at 3, where 2 is expected.
          EXPECT_EQ(booked++, n) << no;
          EXPECT_EQ(s.headers, 1) << no;
          EXPECT_EQ(s.rows, std::vector<double>{5}) << no;
          EXPECT_EQ(s.credits, 1) << no;
          // Only tax-base returns have one correction.
          EXPECT_EQ(s.corrections, taxBase(n) ? 1 : 0) << no;
          EXPECT_TRUE(s.marked) << no;
        }
        if (!r.killed) {
          // A round that ran without a kill must have booked all four returns.
          EXPECT_EQ(booked, kReturnsPerRound);
        }
        return !HasFailure();
      });
  std::printf("%d rounds, %d realisations finished after the kill\n", series.rounds, series.finished);
}

}  // namespace
}  // namespace bjadi::returns::test
