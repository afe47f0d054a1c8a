/*
 * Drives a MariaDB server of the test program's own through a bash script. The constructor starts
 * it and loads the schema, run feeds SQL to the script on standard input, and the destructor stops
 * it. The script and schema paths come from BJADI_SOURCE_DIR and the data directory from
 * BJADI_BUILD_DIR. Each falls back to the current directory when unset or empty.
 */
#include "support/private_mariadb.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace bjadi::testing {

namespace {

std::string env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  // An empty value counts as unset.
  return v && *v ? v : fallback;
}

std::string script() { return env("BJADI_SOURCE_DIR", ".") + "/scripts/private_mariadb.sh"; }
std::string schema() { return env("BJADI_SOURCE_DIR", ".") + "/tools/rp_produksi.sql"; }

// Runs the script with `input` on its standard input; throws when it fails.
void runScript(const std::vector<std::string>& args, const std::string& input) {
  std::string command = "bash";
  // Each argument is wrapped in single quotes for the shell.
  for (const std::string& a : args) command += " '" + a + "'";
  FILE* p = ::popen(command.c_str(), "w");
  if (!p) throw std::runtime_error("cannot run " + command);
  std::fwrite(input.data(), 1, input.size(), p);
  // pclose waits for the script to end; a nonzero exit or an end by signal throws.
  const int status = ::pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + command);
}

}  // namespace

PrivateMariaDb::PrivateMariaDb(const std::string& name)
    : dir_(std::filesystem::path(env("BJADI_BUILD_DIR", ".")) / "mariadb" / name), password_("pw-" + name + "-7Q") {
  start();
  reload();
}

PrivateMariaDb::~PrivateMariaDb() { stop(); }

void PrivateMariaDb::start() {
  // The password reaches the script on standard input, not on the command line.
  runScript({script(), "start", dir_.string()}, password_);
  running_ = true;
}

void PrivateMariaDb::stop() {
  if (!running_) return;
  // Cleared before the script runs, so a failed stop is not repeated. Errors are printed rather
  // than thrown because the destructor calls this.
  running_ = false;
  try {
    runScript({script(), "stop", dir_.string()}, "");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  }
}

sql::Settings PrivateMariaDb::settings() const {
  sql::Settings s;
  // The client connects through the Unix socket in the data directory.
  s.server = (dir_ / "mysqld.sock").string();
  s.user = "bjadi";
  s.password = password_;
  s.database = "rp_produksi";
  s.timeoutSeconds = 5;
  return s;
}

void PrivateMariaDb::run(const std::string& statements) const { runScript({script(), "sql", dir_.string()}, statements); }

void PrivateMariaDb::reload() const { run("source " + schema() + "\n"); }

// The first call's name decides the directory, and later names are ignored. The server lives until
// static objects are destroyed at program exit.
PrivateMariaDb& sharedMariaDb(const std::string& name) {
  static std::unique_ptr<PrivateMariaDb> server;
  if (!server) server = std::make_unique<PrivateMariaDb>(name);
  return *server;
}

}  // namespace bjadi::testing
