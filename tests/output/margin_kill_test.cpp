// This computer's printer margins saved by a workstation stopped at each
// write in turn (killed, the disk full, the power cut): after the next
// start the row is there at most once, under its one right key, holding the
// margins of a save that returned or of the one cut short.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "output/margins.h"
#include "platform/dbf/dbf.h"
#include "stock/kill_rounds.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/save_recovery.h"
#include "store/table_files.h"

namespace bjadi::test {
namespace {

namespace fs = std::filesystem;

output::Margins marginsOf(int round, int save) { return {double(round % 9), double(save), 0.5, 0.75, 60, 66}; }

TEST(MarginKillTest, MarginsSavedWhenStoppedAtAnyStepAreThereOnceOrNot) {
  const fs::path root = fs::temp_directory_path() / ("bjadi-margin-kill-" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  const auto* setupTable = store::findTable("SETUP");
  store::createCatalogueTable(root, *setupTable);
  // Each round starts from an empty table: the first save appends the row,
  // the second overwrites it.
  runStopRounds(
      root, {.everyStep = Stop::Kill, .strided = {Stop::NoSpace, Stop::PowerCutAll, Stop::PowerCutSome}, .perKind = 3},
      [&](int round, const std::function<void()>& ready) {
        store::db().setStartDirectory(root);
        store::db().setSearchPath({root});
        ready();
        if (!output::saveMarginRow(marginsOf(round, 1)) || !output::saveMarginRow(marginsOf(round, 2)))
          throw dbf::Error(root, "margins not saved");
      },
      [&](int round, Stop, const KillRound& r) {
        {
          dbf::Session s;
          s.use((root / "SETUP.dbf").string(), false, "SETUP");
          dbf::Area& setup = s.current();
          setup.attachIndex((root / "setup.ntx").string());
          std::string key = output::marginRowKey();
          key.resize(setup.fields()[size_t(setup.fieldIndex("SETUP"))].width, ' ');
          std::vector<std::string> kets;
          for (uint32_t n = 1; n <= setup.recCount(); ++n) {
            setup.go(n);
            if (!setup.deleted() && setup.str("SETUP") == key) kets.push_back(setup.str("KET"));
          }
          auto is = [&](int save) { return kets[0].starts_with(output::formatMarginRow(marginsOf(round, save))); };
          if (!r.killed) {
            EXPECT_TRUE(kets.size() == 1 && is(2)) << "round " << round;
          } else {
            EXPECT_LE(kets.size(), 1u) << "round " << round;
            if (kets.size() == 1) {
              EXPECT_TRUE(is(1) || is(2)) << "round " << round << ": " << kets[0];
            }
          }
          if (!kets.empty()) {
            setup.setOrder(1);
            EXPECT_TRUE(setup.seek(key)) << "round " << round;
          }
        }
        // The table is replaced under the save log, as a zap would: its
        // logged saves must not be made again on the new one.
        store::checkpointSaves(root);
        for (const char* f : {"SETUP.dbf", "setup.ntx", "setup.ntx.jnl"}) fs::remove(root / f);
        store::createCatalogueTable(root, *setupTable);
        return !::testing::Test::HasFailure();
      });
  fs::remove_all(root);
}

}  // namespace
}  // namespace bjadi::test
