/*
 * Runs the kill rounds shared by the return realisations. In each round the child opens its
 * tables, signals ready, and realises each of the kReturnsPerRound returns twice: once as found,
 * then again with a copy of its first line at 6 pieces. After each round the check finds no
 * problems. Each return left is {4} or {4, 6}, and the pattern of twice-realised returns must pass
 * outOfTurn against the round's kill.
 */
#include "return_kill.h"

#include <cstdio>
#include <stdexcept>

#include "stock/kill_rounds.h"

namespace bjadi::returns::test {

void ReturnKill::realiseTwiceUnderKills(unsigned seed, const std::function<bool()>& openTables,
                                        const std::function<SourceReturn(int round, int n)>& find,
                                        const std::function<void(const SourceReturn&)>& realise,
                                        const std::function<RealisedRows(int round, int n)>& left) {
  const bjadi::test::KillSeries series = bjadi::test::runKillRounds(
      root(), seed,
      [&](int round, const std::function<void()>& ready) {
        if (!openTables()) throw std::runtime_error("tables");
        ready();
        for (int n = 0; n < kReturnsPerRound; ++n) {
          SourceReturn src = find(round, n);
          realise(src);
          // The copy of the first line makes the second realisation one line longer, so a return
          // realised twice leaves rows {4, 6}.
          src.lines.push_back(src.lines.front());
          src.lines.back().qty = 6;
          realise(src);
        }
      },
      [&](int round, const bjadi::test::KillRound& r) {
        EXPECT_EQ(problems(), std::vector<std::string>{}) << "round " << round;
        // The returns are realised in turn: those realised twice come first.
        std::vector<bool> twice;
        for (int n = 0; n < kReturnsPerRound; ++n) {
          const RealisedRows rows = left(round, n);
          // A return counts as realised twice only when it is present with two rows.
          twice.push_back(rows && rows->size() == 2);
          if (rows) {
            EXPECT_TRUE(*rows == std::vector<double>{4} || *rows == (std::vector<double>{4, 6}))
                << "round " << round << ", return " << n;
          }
        }
        EXPECT_EQ(bjadi::test::outOfTurn(twice, r.killed), "") << "round " << round;
        // HasFailure spans the whole test, so once any round fails, every later round also reports
        // failure.
        return !HasFailure();
      });
  std::printf("%d rounds, %d realisations finished after the kill\n", series.rounds, series.finished);
}

}  // namespace bjadi::returns::test
