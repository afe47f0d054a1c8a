// A MariaDB server of the test's own (scripts/private_mariadb.sh): data
// directory and socket under the build directory, the production schema of
// tools/rp_produksi.sql loaded, stopped when the object goes. A server that
// cannot start throws: tests that need it fail, none is skipped.
#pragma once

#include <filesystem>
#include <string>

#include "platform/sql/sql.h"

namespace bjadi::testing {

class PrivateMariaDb {
 public:
  // `name` keeps the directories of test programs apart.
  explicit PrivateMariaDb(const std::string& name);
  ~PrivateMariaDb();
  PrivateMariaDb(const PrivateMariaDb&) = delete;
  PrivateMariaDb& operator=(const PrivateMariaDb&) = delete;

  // The read-only user's settings.
  sql::Settings settings() const;
  // Runs statements as the server's administrator (to change the fixture).
  void run(const std::string& statements) const;
  // Loads the schema and its notes again.
  void reload() const;
  void stop();
  void start();

  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_;
  std::string password_;
  bool running_ = false;
};

// The server shared by every test of one program (started on first use).
PrivateMariaDb& sharedMariaDb(const std::string& name);

}  // namespace bjadi::testing
