// A workstation ended abruptly at random moments while it runs the stock
// count adjustment: after every kill the next start finishes what the save
// journal holds, the balances and item totals equal the ledger, and the
// adjustment of that date is wholly there (a row per item and warehouse,
// its header, the recorded date) or wholly absent.
#include <chrono>
#include <cstdlib>
#include <random>

#include "count_fixture.h"
#include "counting/adjustment.h"
#include "stock/kill_rounds.h"
#include "store/stock/consistency_check.h"

namespace bjadi::counting::test {
namespace {

constexpr int kItems = 15;
const char* const kWarehouses[] = {"G1", "G2"};

std::string code(int i) { return "I" + std::to_string(1000 + i); }

class AdjustmentKill : public CountData {
 protected:
  // The adjustment of `date` is wholly there (a row per item and warehouse,
  // its header, the recorded date) or wholly absent, there when not
  // killed, and the balances equal the ledger.
  void expectWholeOrAbsent(const Date& date, int items, bool killed, int round) {
    EXPECT_EQ(store::checkStockConsistency(dir), std::vector<std::string>{}) << "round " << round;
    int rows = 0, headers = 0;
    for (const Adjusted& a : adjustmentRows()) rows += a.invoice == adjustmentNumber(date);
    eachRecord("INVOICE", [&](dbf::Area& a) { headers += ui::trim(a.str("INVOICE")) == adjustmentNumber(date); });
    std::string recorded;
    eachRecord("SETUP", [&](dbf::Area& a) {
      if (ui::trim(a.str("SETUP")) == "ADJUSTMENT") recorded = ui::trim(a.str("KET"));
    });
    const bool done = rows > 0;
    EXPECT_EQ(rows, done ? items * 2 : 0) << "round " << round;
    EXPECT_EQ(headers, done ? 1 : 0) << "round " << round;
    EXPECT_EQ(recorded == common::DTOC(date), done) << "round " << round << ": " << recorded;
    EXPECT_TRUE(done || killed) << "round " << round;
  }
};

TEST_F(AdjustmentKill, AKilledAdjustmentEndsWholeOrAbsent) {
  for (int i = 0; i < kItems; ++i) {
    item(code(i));
    for (const char* g : kWarehouses) movement(code(i), g, {2026, 5, 1}, 100);
  }
  std::mt19937 random(20260520);
  std::chrono::microseconds full{0};
  int finished = 0, round = 0, tags = 0;
  // Each round counts one piece more of everything on a later date, so every
  // item and warehouse gets a row. The first round runs to its end and times
  // the work; the others are killed somewhere inside it.
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 40;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  for (; round < rounds && (env || round < 3 || std::chrono::steady_clock::now() < until); ++round) {
    const Date date = kCountDate.plusDays(round);
    for (int i = 0; i < kItems; ++i)
      for (const char* g : kWarehouses) tag(std::to_string(100000 + ++tags), code(i), g, 1, date);
    const auto cpu = round == 0 ? std::chrono::microseconds(0)
                                : std::chrono::microseconds(1 + random() % (full.count() + 1));
    const bjadi::test::KillRound r = bjadi::test::runAndKill(
        [&](const std::function<void()>& ready) {
          if (!openCountTables(CountUse::Adjustment, ' ')) throw std::runtime_error("tables");
          ready();
          AdjustmentRequest q;
          q.date = date;
          runAdjustment(q);
        },
        cpu);
    if (round == 0) {
      ASSERT_FALSE(r.killed);
      full = r.cpu;
    }
    ASSERT_EQ(r.killed ? 0 : r.exitCode, 0) << "round " << round;

    finished += bjadi::test::recoverAfterKill(dir);
    expectWholeOrAbsent(date, kItems, r.killed, round);
    ASSERT_FALSE(HasFailure()) << "round " << round;
  }
  std::printf("%d rounds, %d adjustments finished after the kill\n", round, finished);
}

// An adjustment of three items stopped at each step of the engine's writes
// in turn (killed, the disk full, the power cut): wholly there or wholly
// absent after the next start, indexes included; there when it returned.
TEST_F(AdjustmentKill, AnAdjustmentStoppedAtAnyWriteEndsWholeOrAbsent) {
  constexpr int kFew = 3;
  for (int i = 0; i < kFew; ++i) {
    item(code(i));
    for (const char* g : kWarehouses) movement(code(i), g, {2026, 5, 1}, 100);
  }
  using bjadi::test::Stop;
  const bjadi::test::KillSeries series = bjadi::test::runStopRounds(
      dir, {.everyStep = Stop::NoSpace, .strided = {Stop::Kill, Stop::PowerCutAll, Stop::PowerCutSome}},
      [&](int round, const std::function<void()>& ready) {
        const Date date = kCountDate.plusDays(round);
        int n = 0;
        for (int i = 0; i < kFew; ++i)
          for (const char* g : kWarehouses) tag(std::to_string(100000 + round * 10 + n++), code(i), g, 1, date);
        if (!openCountTables(CountUse::Adjustment, ' ')) throw std::runtime_error("tables");
        ready();
        AdjustmentRequest q;
        q.date = date;
        runAdjustment(q);
      },
      [&](int round, Stop, const bjadi::test::KillRound& r) {
        expectWholeOrAbsent(kCountDate.plusDays(round), kFew, r.killed, round);
        return !HasFailure();
      });
  std::printf("%d rounds, %d adjustments finished by the next start\n", series.rounds, series.finished);
}

}  // namespace
}  // namespace bjadi::counting::test
