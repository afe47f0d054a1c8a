// A workstation ended abruptly at random moments while it realises returns
// from a branch and realises them again with a line more: after every kill
// the next start finishes what the save journal holds, the balances and
// item totals equal the ledger, and every return is wholly realised (the P
// set's header and rows as one of its versions, the goods-not-loaded count
// equal to its rows, the branch's document marked) or not at all.
#include <cstdlib>

#include "return_kill.h"
#include "returns/return_tables.h"
#include "stock/kill_rounds.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using base::trim;
std::string branchReturnNumber(int round, int n) { return "RK" + std::to_string(round) + "-" + std::to_string(n); }
// The delivery note each return's goods were not loaded from.
std::string note(int round, int n) { return "SK" + std::to_string(round) + "-" + std::to_string(n); }

// The tables a realisation of a Jakarta return works on, opened as the
// screen opens them (the other branch sets, which only the search for the
// number reads, left out to keep the rounds short).
bool openTablesOfJakarta() {
  using store::Family;
  return openTables({{"MASTBRJ", "MASTBRJ", "KODE"},
                     {store::familyFile(Family::Headers, 'J'), branchHeaderAlias('J'), "FORM+INVOICE"},
                     {store::familyFile(Family::Ledger, 'J'), branchLedgerAlias('J'), "FORM+INVOICE"},
                     {store::familyFile(Family::Stock, 'P'), "Stock", "GUDANG+KODE"},
                     {store::familyFile(Family::Ledger, 'P'), "Kartu", "FORM+INVOICE"},
                     {store::familyFile(Family::Headers, 'P'), "Invoice", "FORM+INVOICE"},
                     {"EXPED7", "EXPED7", "INVOICE+KODE"},
                     {"SETUP", "SETUP", "SETUP"}});
}

class BranchReturnKill : public ReturnKill {
 protected:
  // Per return of each round: a Jakarta "KRCB-" of one line and the register
  // line of its delivery note.
  void makeReturns(int rounds, int from = 0) {
    ASSERT_TRUE(openTablesOfJakarta());
    for (int round = from; round < rounds; ++round) {
      for (int n = 0; n < kReturnsPerRound; ++n) {
        const std::string no = branchReturnNumber(round, n);
        appendRecord(branchHeaderAlias('J'),
                     {{"FORM", std::string(kBranchReturnForm)}, {"INVOICE", no}, {"TANGGAL", kToday},
                      {"KTR1", std::string("RETUR KE PUSAT")}, {"CODE_ID", std::string("0")}});
        appendRecord(branchLedgerAlias('J'),
                     {{"FORM", std::string(kBranchReturnForm)}, {"INVOICE", no}, {"URUTAN", std::string("  1")},
                      {"KODE", std::string("BJ0005")}, {"GUDANG", std::string("GJ01")}, {"TANGGAL", kToday},
                      {"KELUAR", 4.0}, {"KTR", note(round, n)}});
        // The branch's own stock stays as its ledger says.
        appendRecord(branchLedgerAlias('J'), {{"FORM", std::string("SALDO")}, {"INVOICE", no},
                                              {"KODE", std::string("BJ0005")}, {"GUDANG", std::string("GJ01")},
                                              {"TANGGAL", kToday}, {"MASUK", 4.0}});
        appendRecord("EXPED7", {{"FORM", std::string("JUAL+")}, {"INVOICE", note(round, n)},
                                {"KODE", std::string("BJ0005")}, {"TANGGAL", kToday}, {"QUANTITY", 100.0}});
      }
    }
    store::db().closeAll();
  }

  struct State {
    int headers = 0;
    std::vector<double> rows;  // pieces of the live P-set rows
    bool marked = false;
    double counted = 0;  // REALISASI of the register line
  };
  State state(int round, int n) {
    const std::string no = branchReturnNumber(round, n);
    State s;
    auto ours = [&](dbf::Area& a) { return !a.deleted() && a.str("FORM") == kBranchReturnForm && trim(a.str("INVOICE")) == no; };
    s.headers = count("STOCKIP", ours);
    eachRow("STOCKKP", [&](dbf::Area& a) {
      if (ours(a)) s.rows.push_back(a.num("MASUK"));
    });
    eachRow("STOCKIJ", [&](dbf::Area& a) {
      if (ours(a)) s.marked = trim(a.str("NOMOR")) == kRealisedMark;
    });
    eachRow("EXPED7", [&](dbf::Area& a) {
      if (!a.deleted() && trim(a.str("INVOICE")) == note(round, n)) s.counted += a.num("REALISASI");
    });
    return s;
  }
};

TEST_F(BranchReturnKill, AKilledRealisationEndsWholeOrAbsent) {
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  makeReturns(env ? std::atoi(env) : 40);
  realiseTwiceUnderKills(
      20261214, openTablesOfJakarta,
      [](int round, int n) {
        auto src = findBranchReturn(branchReturnNumber(round, n));
        if (!src) throw std::runtime_error(branchReturnNumber(round, n) + " not found");
        return *src;
      },
      [](const SourceReturn& src) { realiseBranchReturn(src, "GD01", "1001"); },
      [&](int round, int n) -> RealisedRows {
        const std::string no = branchReturnNumber(round, n);
        const State s = state(round, n);
        if (s.headers == 0) {
          EXPECT_TRUE(s.rows.empty()) << no;
          EXPECT_FALSE(s.marked) << no;
          EXPECT_EQ(s.counted, 0) << no;
          return std::nullopt;
        }
        EXPECT_EQ(s.headers, 1) << no;
        EXPECT_TRUE(s.marked) << no;
        double rows = 0;
        for (double q : s.rows) rows += q;
        EXPECT_EQ(s.counted, rows) << no;
        return s.rows;
      });
}

// A realisation stopped at each step of the engine's writes in turn (killed,
// the disk full, the power cut): rows, mark and register counts wholly there
// or wholly absent after the next start, indexes included; there when it
// returned.
TEST_F(BranchReturnKill, ARealisationStoppedAtAnyWriteEndsWholeOrAbsent) {
  using bjadi::test::Stop;
  const bjadi::test::KillSeries series = bjadi::test::runStopRounds(
      root(), bjadi::test::shortStopPlan(),
      [&](int round, const std::function<void()>& ready) {
        makeReturns(round + 1, round);
        if (!openTablesOfJakarta()) throw std::runtime_error("tables");
        auto src = findBranchReturn(branchReturnNumber(round, 0));
        if (!src) throw std::runtime_error(branchReturnNumber(round, 0) + " not found");
        ready();
        realiseBranchReturn(*src, "GD01", "1001");
      },
      [&](int round, Stop, const bjadi::test::KillRound& r) {
        EXPECT_EQ(problems(), std::vector<std::string>{}) << "round " << round;
        const State s = state(round, 0);
        if (s.headers == 0) {
          EXPECT_TRUE(r.killed) << "round " << round;
          EXPECT_TRUE(s.rows.empty() && !s.marked && s.counted == 0) << "round " << round;
        } else {
          EXPECT_EQ(s.headers, 1) << "round " << round;
          EXPECT_EQ(s.rows, std::vector<double>{4}) << "round " << round;
          EXPECT_TRUE(s.marked) << "round " << round;
          EXPECT_EQ(s.counted, 4) << "round " << round;
        }
        return !HasFailure();
      });
  std::printf("%d rounds, %d realisations finished by the next start\n", series.rounds, series.finished);
}

}  // namespace
}  // namespace bjadi::returns::test
