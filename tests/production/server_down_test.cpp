// The production screens when the production database cannot be reached:
// the alert says so and what failed, the screen returns, nothing is opened
// or written.
#include <gtest/gtest.h>

#include <functional>

#include "base/runstate.h"
#include "production/production.h"
#include "store/access.h"
#include "transfer_fixture.h"

using namespace bjadi;

// Runs each production screen with settings that cannot reach a database and expects it to stop at
// the connection alert. No keys are scripted, so the first wait for a key ends in a runtime_error
// whose message holds the screen text, which the catch reads.
TEST(ProductionServerDown, EveryProductionScreenSaysSoAndReturns) {
  movements::test::ScriptedKeys script;
  console::useHeadless();
  console::screen().setBackend(&script);
  struct Case {
    const char* what;
    std::function<void()> screen;
    const char* server;
    const char* message;
  };
  // The first four cases point at a socket path that does not exist. The last leaves the server
  // empty, which reaches the unset-settings message instead.
  const Case cases[] = {
      {"NEWLHP, server down", [] { production::NEWLHP("LHP"); }, "/nonexistent/mysqld.sock", "tidak dapat dihubungi"},
      {"NEWNPB, server down", [] { production::NEWNPB("NPBN"); }, "/nonexistent/mysqld.sock", "tidak dapat dihubungi"},
      {"import, server down", [] { production::IMPORLHPEXCEL(); }, "/nonexistent/mysqld.sock", "tidak dapat dihubungi"},
      {"HP3, server down", [] { production::HP3("LHP"); }, "/nonexistent/mysqld.sock", "tidak dapat dihubungi"},
      {"no settings", [] { production::NEWLHP("LHPN"); }, "", "Setting MySql belum diisi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& s = base::state();
    s._SQLSERVER = c.server;
    s._SQLUSER = "bjadi";
    s._SQLPASS = "x";
    // An empty server also empties the database name, so the last case has no settings at all.
    // *c.server tests only the first character.
    s._SQLDB = *c.server ? "rp_produksi" : "";
    try {
      c.screen();
      // Reached only if the screen returned without ever waiting for a key.
      ADD_FAILURE() << "the screen did not stop at the alert";
    } catch (const std::runtime_error& e) {
      const std::string screen = e.what();
      EXPECT_NE(screen.find("MySql Connection Failed"), std::string::npos) << screen;
      EXPECT_NE(screen.find(c.message), std::string::npos) << screen;
    }
    // Nothing closes tables between cases, so a table left open by any earlier case would also
    // fail this check.
    EXPECT_EQ(store::db().find("Kartu"), nullptr);  // no table was opened
  }
  console::useHeadless();
}
