// A workstation ended abruptly at random moments while it saves internal
// transfers and corrects them: after every kill the next start finishes what
// the save journal holds, the balances and item totals equal the ledger, and
// every transfer is wholly there with both sides (as one of its versions)
// or wholly absent.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <tuple>

#include "movements/kv3_save.h"
#include "stock/kill_rounds.h"
#include "stock/stock_fixture.h"
#include "store/stock/consistency_check.h"
#include "base/value.h"

namespace bjadi::movements::test {
namespace {

using bjadi::test::LedgerRow;
using bjadi::test::StockData;

constexpr int kTransfersPerRound = 6;
const char* const kItems[] = {"A100", "B200", "C300"};

std::string number(int round, int n) { return "C" + std::to_string(round) + "-" + std::to_string(n); }

struct Move {
  std::string from, to;
  double pieces;
};
// The first version moves three items (one recoded into another); its
// correction drops one line and changes another.
const std::vector<Move> kFirst = {{"A100", "A100", 3}, {"B200", "C300", 2}, {"C300", "C300", 4}};
const std::vector<Move> kCorrected = {{"A100", "A100", 5}, {"C300", "C300", 1}};

kv3::Lines grid(const std::vector<Move>& moves) {
  kv3::Lines lines;
  for (const Move& m : moves) {
    kv3::Line l = kv3::blankLine(int(lines.size()) + 1);
    ui::entry::setAt(l, kv3::KODE, ui::pad(m.from, 10));
    ui::entry::setAt(l, kv3::QTY, m.pieces);
    ui::entry::setAt(l, kv3::KODE2, ui::pad(m.to, 10));
    ui::entry::setAt(l, kv3::QTY2, m.pieces);
    lines.push_back(std::move(l));
  }
  lines.push_back(kv3::blankLine(int(lines.size()) + 1));  // the entry row
  return lines;
}

void save(const std::string& no, const std::vector<Move>& moves) {
  kv3::Header h;
  h.number = ui::pad(no, 20);
  h.date = Date{2026, 5, 12};
  h.source = "G01 ";
  h.destination = "G02 ";
  std::string refused;
  store::MovementSaveHooks hooks;
  hooks.refuse = [&](const std::string& why) { refused = why; };
  if (!kv3::saveBothSides(h, grid(moves), "MTS-P", "OP001", hooks)) throw std::runtime_error(no + ": " + refused);
}

// (position, item, warehouse, pieces) of the live rows of one side.
using Rows = std::multiset<std::tuple<std::string, std::string, std::string, double>>;
Rows live(const std::vector<LedgerRow>& rows, bool out) {
  Rows r;
  for (const LedgerRow& row : rows)
    if (!row.deleted) r.insert({row.urutan, row.kode, row.gudang, out ? row.keluar : row.masuk});
  return r;
}
std::pair<Rows, Rows> expected(const std::vector<Move>& moves) {
  std::pair<Rows, Rows> sides;
  for (size_t i = 0; i < moves.size(); ++i) {
    char urutan[24];  // room for any size_t
    std::snprintf(urutan, sizeof urutan, "%3zu", i + 1);
    sides.first.insert({urutan, moves[i].from, "G01", moves[i].pieces});
    sides.second.insert({urutan, moves[i].to, "G02", moves[i].pieces});
  }
  return sides;
}

TEST(InternalTransferKill, AKilledInternalTransferEndsWithBothSidesOrNeither) {
  StockData data;
  for (const char* item : kItems) data.addOpeningStock("G01", item, 100000);
  const auto first = expected(kFirst), corrected = expected(kCorrected);
  const bjadi::test::KillSeries series = bjadi::test::runKillRounds(
      data.root(), 20260512,
      [&](int round, const std::function<void()>& ready) {
        data.openWorkAreas();
        ready();
        for (int n = 0; n < kTransfersPerRound; ++n) {
          save(number(round, n), kFirst);
          save(number(round, n), kCorrected);
        }
      },
      [&](int round, const bjadi::test::KillRound& r) {
        EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{}) << "round " << round;
        // The transfers are saved in turn: the corrected ones come first.
        int done = 0;
        for (int n = 0; n < kTransfersPerRound; ++n) {
          const std::string no = number(round, n);
          const int headers = data.headerRecords("MTSAG", no);
          const std::pair<Rows, Rows> sides{live(data.ledger("MTSAG", no), true),
                                            live(data.ledger("MTSGD", no), false)};
          if (headers == 0) {
            EXPECT_TRUE(sides.first.empty() && sides.second.empty()) << no << ": rows without header";
            continue;
          }
          EXPECT_EQ(headers, 1) << no;
          EXPECT_TRUE(sides == first || sides == corrected) << no << ": the two sides are not one version";
          if (sides == corrected) {
            EXPECT_EQ(done++, n) << no;
          }
        }
        if (!r.killed) {
          EXPECT_EQ(done, kTransfersPerRound);
        }
        return !::testing::Test::HasFailure();
      });
  std::printf("%d rounds, %d saves finished after the kill\n", series.rounds, series.finished);
}

// The correction of an internal transfer stopped at each step of the
// engine's writes in turn (killed, the disk full, the power cut): both sides
// end as one version, the corrected one when the save returned.
TEST(InternalTransferKill, ACorrectionStoppedAtAnyWriteLeavesBothSidesOfOneVersion) {
  StockData data;
  for (const char* item : kItems) data.addOpeningStock("G01", item, 100000);
  const auto first = expected(kFirst), corrected = expected(kCorrected);
  using bjadi::test::Stop;
  const bjadi::test::KillSeries series = bjadi::test::runStopRounds(
      data.root(), {.everyStep = Stop::PowerCutSome, .strided = {Stop::Kill, Stop::NoSpace, Stop::PowerCutAll}},
      [&](int round, const std::function<void()>& ready) {
        data.openWorkAreas();
        save(number(round, 0), kFirst);
        ready();
        save(number(round, 0), kCorrected);
      },
      [&](int round, Stop, const bjadi::test::KillRound& r) {
        const std::string no = number(round, 0);
        EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{}) << no;
        EXPECT_EQ(data.headerRecords("MTSAG", no), 1) << no;
        const std::pair<Rows, Rows> sides{live(data.ledger("MTSAG", no), true), live(data.ledger("MTSGD", no), false)};
        EXPECT_TRUE(sides == corrected || (r.killed && sides == first)) << no << ": the two sides are not one version";
        return !::testing::Test::HasFailure();
      });
  std::printf("%d rounds, %d saves finished by the next start\n", series.rounds, series.finished);
}

}  // namespace
}  // namespace bjadi::movements::test
