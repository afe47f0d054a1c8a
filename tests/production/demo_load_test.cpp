// bjadi-admin demo loading the production schema into a server the user
// names: the real tool against a private server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/sql/sql.h"
#include "shell/connfile.h"
#include "store/run_command.h"
#include "store/scratch_dir.h"
#include "support/private_mariadb.h"

using namespace bjadi;
using bjadi::testing::runCommand;
using bjadi::testing::sharedMariaDb;
namespace fs = std::filesystem;

namespace {

// A word for the shell, whatever it holds.
std::string sh(const std::string& text) {
  // Wraps the text in single quotes and turns each quote into '\'' so the shell gives the text
  // back unchanged; it's becomes 'it'\''s'.
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}
std::string sh(const fs::path& p) { return sh(p.string()); }

const char* kLoaderPassword = "load-Er 9'x";  // blanks and a quote: never part of a command line

std::string demo(const fs::path& dir, const std::string& password, const std::string& sqlArgs) {
  // An empty password removes BJADI_SQL_PASSWORD from the tool's environment instead of setting it
  // empty. Otherwise the quoted password is set for that one command only.
  const std::string env = password.empty() ? "env -u BJADI_SQL_PASSWORD " : "BJADI_SQL_PASSWORD=" + sh(password) + " ";
  // Standard input comes from /dev/null, so any prompt reads end of file instead of waiting.
  const auto r = runCommand(env + bjadi::testing::buildProgram("bjadi-admin") + " demo " + sh(dir / "data") +
                            " --ini-dir " + sh(dir) + " " + sqlArgs + " </dev/null");
  // The exit code comes first on its own line, so callers test for success with the prefix "0\n".
  return std::to_string(r.exitCode) + "\n" + r.output;
}

// Opens a fresh connection with the given settings and counts every row the table returns.
size_t rows(const sql::Settings& s, const char* table) {
  sql::Connection db(s);
  return db.query(std::string("SELECT * FROM ") + table).rowCount();
}

std::string fileText(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace

TEST(DemoLoad, TheSchemaGoesIntoTheNamedServerAndThePasswordStaysSealed) {
  bjadi::testing::PrivateMariaDb& server = sharedMariaDb("demo_load");
  // The doubled quote is SQL's escape, so loader gets the same password as kLoaderPassword. bjadi
  // gets only SELECT, for the read-back.
  server.run("CREATE DATABASE IF NOT EXISTS fabrik;\n"
             "CREATE USER IF NOT EXISTS 'loader'@'localhost';\n"
             "ALTER USER 'loader'@'localhost' IDENTIFIED BY 'load-Er 9''x';\n"
             "GRANT ALL ON fabrik.* TO 'loader'@'localhost';\n"
             "GRANT SELECT ON fabrik.* TO 'bjadi'@'localhost';\n");
  const std::string socket = server.settings().server;
  sql::Settings reader = server.settings();
  reader.database = "fabrik";

  struct Refused {
    const char* what;
    std::string password, args;
    std::string says;
  } refused[] = {
      {"a wrong password", "wrong", "--sql " + sh(socket) + " --sql-user loader --sql-database fabrik --sql-load",
       "User MySql ditolak"},
      {"a database that is not there", kLoaderPassword,
       "--sql " + sh(socket) + " --sql-user loader --sql-database nowhere --sql-load", "Database MySql"},
      {"no server named", kLoaderPassword, "--sql-load", "--sql-load needs --sql SERVER"},
  };
  // Each refused case runs in a fresh scratch directory. It must exit non-zero, print its message
  // and leave no data directory behind.
  for (const Refused& r : refused) {
    bjadi::testing::ScratchDir dir;
    const std::string out = demo(dir.path(), r.password, r.args);
    EXPECT_NE(out.rfind("0\n", 0), 0u) << r.what << ": " << out;
    EXPECT_NE(out.find(r.says), std::string::npos) << r.what << ": " << out;
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << r.what << ": nothing is made";
  }

  bjadi::testing::ScratchDir dir;
  const std::string out = demo(dir.path(), kLoaderPassword,
                               "--sql " + sh(socket) + " --sql-user loader --sql-database fabrik --sql-load");
  ASSERT_EQ(out.rfind("0\n", 0), 0u) << out;
  EXPECT_NE(out.find("loaded into fabrik"), std::string::npos) << out;
  // Row counts of three demo tables show that the schema and its rows reached the named database.
  EXPECT_EQ(rows(reader, "php_h"), 6u);
  EXPECT_EQ(rows(reader, "npb_d"), 3u);
  EXPECT_EQ(rows(reader, "pm_d"), 3u);

  // The connection file names the server; the password is only sealed.
  const fs::path ini = dir.path() / shell::kConnectionFileName;
  // The password text must not appear in the file, yet reading the file back recovers it exactly.
  EXPECT_EQ(fileText(ini).find("load-Er"), std::string::npos);
  const shell::ConnectionFile file = shell::readConnectionFile(ini);
  ASSERT_EQ(file.status, shell::ConnectionFile::Status::Ok) << file.problem;
  EXPECT_EQ(file.sql.server, socket);
  EXPECT_EQ(file.sql.user, "loader");
  EXPECT_EQ(file.sql.password, kLoaderPassword);
  EXPECT_EQ(file.sql.database, "fabrik");
}

TEST(DemoLoad, AScriptSplitsIntoItsStatements) {
  // Semicolons inside comments and quoted strings, including one beside a doubled quote, do not
  // split a statement. Comments are dropped, and each statement loses its closing semicolon and
  // the surrounding space.
  const auto s = sql::scriptStatements("-- a comment; with a semicolon\nCREATE TABLE t (a INT);\n"
                                       "INSERT INTO t VALUES ('x;y'), ('it''s');\n  -- the end\n");
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], "CREATE TABLE t (a INT)");
  EXPECT_EQ(s[1], "INSERT INTO t VALUES ('x;y'), ('it''s')");
}
