// A wrong password counted by a workstation stopped at each write in turn
// (killed, the disk full, the power cut): after the next start the tally's
// row is there once, under its one right key, and holds the tries whose
// counting returned, plus at most the one cut short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "access/failed_tries.h"
#include "platform/dbf/dbf.h"
#include "stock/kill_rounds.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::test {
namespace {

namespace fs = std::filesystem;

TEST(FailedTriesKillTest, ATryCountedWhenStoppedAtAnyStepIsCountedOnceOrNot) {
  const fs::path root = fs::temp_directory_path() / ("bjadi-failed-tries-kill-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  store::createCatalogueTable(root, *store::findTable("SETUP"));
  auto open = [&](dbf::Session& s) -> dbf::Area& {
    s.use((root / "SETUP.dbf").string(), false, "SETUP");
    s.current().attachIndex((root / "setup.ntx").string());
    return s.current();
  };
  auto nik = [](int round) { return "N" + std::to_string(round); };
  // Each round the row of a new operator is added (the first try) and then
  // counted again (the second).
  runStopRounds(
      root, {.everyStep = Stop::Kill, .strided = {Stop::NoSpace, Stop::PowerCutAll, Stop::PowerCutSome}, .perKind = 3},
      [&](int round, const std::function<void()>& ready) {
        dbf::Area& setup = open(store::db());
        ready();
        access::noteFailedTry(setup, nik(round), 1000);
        access::noteFailedTry(setup, nik(round), 1001);
      },
      [&](int round, Stop, const KillRound& r) {
        dbf::Session s;
        const int count = access::failedTries(open(s), nik(round)).count;
        EXPECT_TRUE(count == 2 || (r.killed && count < 2)) << "round " << round << ": " << count << " tries";
        return !::testing::Test::HasFailure();
      });
  fs::remove_all(root);
}

}  // namespace
}  // namespace bjadi::test
