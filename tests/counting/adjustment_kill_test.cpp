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
#include "counting/count_tables.h"
#include "counting/tag_store.h"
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
    eachRecord("INVOICE", [&](dbf::Area& a) { headers += base::trim(a.str("INVOICE")) == adjustmentNumber(date); });
    std::string recorded;
    eachRecord("SETUP", [&](dbf::Area& a) {
      if (base::trim(a.str("SETUP")) == "ADJUSTMENT") recorded = base::trim(a.str("KET"));
    });
    const bool done = rows > 0;
    EXPECT_EQ(rows, done ? items * 2 : 0) << "round " << round;
    EXPECT_EQ(headers, done ? 1 : 0) << "round " << round;
    EXPECT_EQ(recorded == base::DTOC(date), done) << "round " << round << ": " << recorded;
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
      // A power cut losing part of the unsynced writes can keep a new ledger
      // record's count but lose its bytes, which the engine then refuses to
      // read (mark 0x1A): not yet covered here.
      dir, {.everyStep = Stop::NoSpace, .strided = {Stop::Kill, Stop::PowerCutAll}},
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

// A count tag stored again with other lines (a code and a place change, so
// their keys move; a line goes), stopped at each step in turn: after the
// next start the tag is wholly its old lines or its new ones, the new ones
// when the save returned, and every index holds each record once under its
// right keys (bjadi-admin check).
TEST_F(AdjustmentKill, ATagStoredAgainAndStoppedAtAnyStepIsOneOfItsVersions) {
  for (int i = 0; i < 3; ++i) item(code(i));
  using Version = std::vector<TagLine>;
  const Version first = {{code(0), "G1", "R1", 0, 0, 0, 5}, {code(1), "G1", "R2", 0, 0, 0, 6}, {code(2), "G2", "R3", 0, 0, 0, 7}};
  const Version second = {{code(2), "G2", "R9", 0, 0, 0, 8}, {code(0), "G1", "R1", 0, 0, 0, 5}};
  auto nomor = [](int round) { return std::to_string(2000000000 + round); };
  auto storeAs = [&](const std::string& number, const Version& lines) {
    store::SaveJournal journal(store::db().select("MASTBRJ").path().parent_path());
    storeTag(journal, number, kCountDate, lines, "1001");
  };
  // What is stored under the number: code, place, pieces per line.
  auto shown = [](const std::vector<TagLine>& lines) {
    std::vector<std::string> out;
    for (const TagLine& l : lines)
      out.push_back(base::trim(l.kode) + " " + base::trim(l.lokasi) + " " + std::to_string(int(l.jumlah)));
    return out;
  };
  using bjadi::test::Stop;
  bjadi::test::runStopRounds(
      dir, {.everyStep = Stop::Kill, .strided = {Stop::NoSpace, Stop::PowerCutAll}, .perKind = 3},
      [&](int round, const std::function<void()>& ready) {
        if (!openCountTables(CountUse::TagEntry, ' ')) throw std::runtime_error("tables");
        storeAs(nomor(round), first);
        ready();
        storeAs(nomor(round), second);
      },
      [&](int round, Stop, const bjadi::test::KillRound& r) {
        EXPECT_TRUE(openCountTables(CountUse::TagEntry, ' '));
        const auto got = shown(loadTag(nomor(round)).lines);
        store::db().closeAll();
        EXPECT_TRUE(got == shown(second) || (r.killed && got == shown(first)))
            << "round " << round << ": " << ::testing::PrintToString(got);
        return !HasFailure();
      });
}

}  // namespace
}  // namespace bjadi::counting::test
