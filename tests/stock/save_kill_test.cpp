// A workstation killed (SIGKILL) at random moments while it saves and
// corrects documents: after every kill, the next start finishes what the
// save journal holds, the balances and item totals equal the ledger, and
// every document is wholly there (as one of its versions) or wholly absent.
// BJADI_KILL_ROUNDS sets the number of rounds (bench/kill_saves.sh runs many).
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/dbf/dbf.h"
#include "kill_rounds.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/consistency_check.h"
#include "store/stock/journalled_save.h"
#include "store/stock/movement_save.h"
#include "support/processes.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "store/table_files.h"

namespace bjadi::test {
namespace {

const char* const kItems[] = {"A100", "B200", "C300"};
constexpr int kDocumentsPerRound = 40;

std::string number(int round, int d) { return "R" + std::to_string(round) + "-" + std::to_string(d); }

// What a killed workstation was doing: new three-line transfers out of G01,
// each corrected at once to two lines (one removed, one changed).
int workstation(StockData& data, int round, int ready) {
  data.openWorkAreas();
  [[maybe_unused]] auto n = write(ready, "!", 1);
  for (int d = 0; d < kDocumentsPerRound; ++d) {
    std::vector<store::MovementLine> lines;
    for (const char* item : kItems) lines.push_back(outLine(item, 1 + d % 4));
    store::MovementDocument doc = transfer(number(round, d), lines);
    doc.checkAvailability = false;
    store::saveMovement(doc);
    store::MovementDocument fewer = transfer(number(round, d), {outLine("A100", 2), outLine("C300", 5)});
    fewer.checkAvailability = false;
    store::saveMovement(fewer);
  }
  return 0;
}

using Version = std::vector<std::pair<std::string, double>>;  // live rows: item, pieces out

// A transfer out of G01 of these lines, saved (or saved again) under `no`.
void save(const std::string& no, const Version& v) {
  std::vector<store::MovementLine> lines;
  for (const auto& [kode, pieces] : v) lines.push_back(outLine(kode, pieces));
  store::MovementDocument doc = transfer(no, lines);
  doc.checkAvailability = false;
  store::saveMovement(doc);
}

// An index a writer was killed in the middle of changing is refused until
// rebuilt (the operator's bjadi-admin reindex); the save is finished after.
void rebuildIndexes(const std::filesystem::path& dir, const char* table) {
  dbf::Session s;
  const auto path = store::fileInDir(dir, table, ".dbf");
  ASSERT_EQ(s.use(path.string(), true, "R"), dbf::Session::OpenStatus::Opened);
  store::rebuildIndexes(s.current(), dir, *store::findTable(table));
}

TEST(SaveKillTest, KilledSavesEndWholeOrAbsent) {
  StockData data;
  for (const char* item : kItems) data.addOpeningStock("G01", item, 100000);
  const char* env = std::getenv("BJADI_KILL_ROUNDS");
  const int rounds = env ? std::atoi(env) : 30;
  std::mt19937 random(20260101);
  int finished = 0, rebuilt = 0;
  // The suite's run stops starting rounds after a minute on a slow machine.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int round = 0;
  for (; round < rounds && (env || std::chrono::steady_clock::now() < until); ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = bjadi::testing::startProcess([&, round] { return workstation(data, round, ready[1]); });
    ASSERT_GE(pid, 0);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    usleep(useconds_t(random() % 150000));
    bjadi::testing::killProcess(pid, SIGKILL);

    // The next start.
    const bool pending = store::saveJournalPending(data.root());
    try {
      store::recoverSaves(data.root());
    } catch (const dbf::Error& e) {
      ASSERT_NE(std::string(e.what()).find("terputus"), std::string::npos) << e.what();
      for (const char* table : {"INVOICE", "KSTOCK", "STOCK"}) rebuildIndexes(data.period(), table);
      rebuildIndexes(data.root(), "MASTBRJ");
      ++rebuilt;
      ASSERT_NO_THROW(store::recoverSaves(data.root()));
    }
    finished += pending;
    ASSERT_FALSE(store::saveJournalPending(data.root()));

    const auto problems = store::checkStockConsistency(data.root());
    ASSERT_TRUE(problems.empty()) << "round " << round << ": " << ::testing::PrintToString(problems);
    for (int d = 0; d < kDocumentsPerRound; ++d) {
      int live = 0;
      for (const LedgerRow& row : data.ledger("MTSAG", number(round, d))) live += !row.deleted;
      const int headers = data.headerRecords("MTSAG", number(round, d));
      EXPECT_TRUE((headers == 0 && live == 0) || (headers == 1 && (live == 3 || live == 2)))
          << number(round, d) << ": " << headers << " headers, " << live << " live rows";
    }
  }
  std::printf("%d rounds, %d saves finished after the kill, %d index rebuilds\n", round, finished, rebuilt);
}

// A transfer corrected (a line's item changed, so its keys move; a line
// removed) and stopped at each step of the engine's writes in turn: killed,
// the disk full, the power cut. The next start finishes it, indexes
// included, and the transfer is wholly its first or its second version,
// the second when the save returned.
TEST(SaveKillTest, ACorrectionStoppedAtAnyWriteEndsWholeInEitherVersion) {
  StockData data;
  for (const char* item : kItems) data.addOpeningStock("G01", item, 100000);
  auto docNumber = [](int round) { return "S" + std::to_string(round); };
  const Version first = {{"A100", 1}, {"B200", 2}, {"C300", 3}}, second = {{"A100", 4}, {"C300", 5}};
  const KillSeries series = runStopRounds(
      data.root(), {},
      [&](int round, const std::function<void()>& ready) {
        data.openWorkAreas();
        save(docNumber(round), first);
        ready();
        save(docNumber(round), second);
      },
      [&](int round, Stop stop, const KillRound& r) {
        EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{});
        Version live;
        for (const LedgerRow& row : data.ledger("MTSAG", docNumber(round)))
          if (!row.deleted) live.emplace_back(row.kode, row.keluar);
        EXPECT_EQ(data.headerRecords("MTSAG", docNumber(round)), 1);
        EXPECT_TRUE(live == second || (r.killed && live == first)) << ::testing::PrintToString(live);
        return !::testing::Test::HasFailure();
      });
  EXPECT_FALSE(::testing::Test::HasFailure()) << "stopped after round " << series.rounds;
  std::printf("%d rounds, %d saves finished by the next start\n", series.rounds, series.finished);
}

// A write outside any document (here the goods-not-loaded register's
// delivery note, a key field) stopped at each step in turn: after the next
// start the record holds the new value when the write returned, and its
// index holds it once under its right key (bjadi-admin check).
TEST(SaveKillTest, ARecordWriteStoppedAtAnyStepLeavesOneRightKey) {
  StockData data;
  data.append(data.root(), "EXPED7",
              {{"INVOICE", std::string("SJ 0")}, {"KODE", std::string("A100")}, {"QUANTITY", 10.0}});
  auto invoice = [](int round) { return "SJ " + std::to_string(round + 1); };
  runStopRounds(
      data.root(), {.everyStep = Stop::Kill, .strided = {Stop::NoSpace, Stop::PowerCutSome}, .perKind = 4},
      [&](int round, const std::function<void()>& ready) {
        data.openWorkAreas();
        dbf::Area& exped = store::db().select("EXPED7");
        ready();
        store::writeRecordJournalled(data.root(), 'E', exped, 1, {{"INVOICE", invoice(round)}});
      },
      [&](int round, Stop, const KillRound& r) {
        dbf::Session s;
        s.use(store::fileInDir(data.root(), "EXPED7", ".dbf").string(), false, "E");
        s.current().go(1);
        EXPECT_TRUE(r.killed || s.current().str("INVOICE").rfind(invoice(round) + " ", 0) == 0)
            << "round " << round << ": " << s.current().str("INVOICE");
        return !::testing::Test::HasFailure();
      });
}

// Several saves between two checkpoints, stopped at each step in turn: the
// power cut (the disk keeps none, or some, of the writes not synced yet),
// a kill, a full disk. After the next start every save that returned is
// there, and every document is whole in one of its versions or absent,
// its indexes included (bjadi-admin check).
TEST(SaveKillTest, SavesThatReturnedBeforeAPowerCutAreThereAfterIt) {
  StockData data;
  for (const char* item : kItems) data.addOpeningStock("G01", item, 100000);
  constexpr int kDocuments = 3;
  const Version first = {{"A100", 1}, {"B200", 2}, {"C300", 3}}, second = {{"A100", 4}, {"C300", 5}};
  auto docNumber = [](int round, int k) { return "P" + std::to_string(round) + "-" + std::to_string(k); };
  // Which saves returned, told outside the data directory (the power cut of
  // the tests loses only what the engine wrote).
  const std::filesystem::path returned =
      std::filesystem::temp_directory_path() / ("bjadi-returned-" + std::to_string(::getpid()));
  std::filesystem::create_directories(returned);
  auto mark = [&](const std::string& what) { std::ofstream(returned / what) << "!"; };
  auto marked = [&](const std::string& what) { return std::filesystem::exists(returned / what); };
  runStopRounds(
      data.root(), {.everyStep = Stop::PowerCutSome, .strided = {Stop::PowerCutAll, Stop::Kill, Stop::NoSpace}},
      [&](int round, const std::function<void()>& ready) {
        data.openWorkAreas();
        ready();
        for (int k = 0; k < kDocuments; ++k) {
          save(docNumber(round, k), first);
          mark(docNumber(round, k) + "-1");
          save(docNumber(round, k), second);
          mark(docNumber(round, k) + "-2");
        }
      },
      [&](int round, Stop stop, const KillRound&) {
        for (int k = 0; k < kDocuments; ++k) {
          const std::string no = docNumber(round, k);
          Version live;
          for (const LedgerRow& row : data.ledger("MTSAG", no))
            if (!row.deleted) live.emplace_back(row.kode, row.keluar);
          const int headers = data.headerRecords("MTSAG", no);
          const std::string what = std::string(stopName(stop)) + ", " + no;
          if (marked(no + "-2"))
            EXPECT_EQ(live, second) << what;
          else if (marked(no + "-1"))
            EXPECT_TRUE(live == first || live == second) << what << ": " << ::testing::PrintToString(live);
          else
            EXPECT_TRUE(live.empty() || live == first || live == second) << what << ": " << ::testing::PrintToString(live);
          EXPECT_EQ(headers, live.empty() ? 0 : 1) << what;
        }
        EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{}) << "round " << round;
        return !::testing::Test::HasFailure();
      });
  std::filesystem::remove_all(returned);
}

}  // namespace
}  // namespace bjadi::test
