/*
 * Gets the production database password and loads the built-in schema script over one SQL
 * connection.
 */
#include "demo_production.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "platform/sql/sql.h"

namespace bjadi::tools::demo {

std::string productionPassword(const std::string& user, const std::string& server) {
  if (const char* env = std::getenv("BJADI_SQL_PASSWORD")) return env;
  // Without a terminal on standard input, it returns empty without prompting.
  if (!::isatty(STDIN_FILENO)) return {};
  std::fprintf(stderr, "password of %s on %s: ", user.c_str(), server.c_str());
  std::fflush(stderr);
  termios before{};
  // Echo is turned off only when the terminal settings could be read, and those settings are
  // restored after the line is read.
  const bool terminal = ::tcgetattr(STDIN_FILENO, &before) == 0;
  if (terminal) {
    termios quiet = before;
    quiet.c_lflag &= ~tcflag_t(ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string password;
  std::getline(std::cin, password);
  if (terminal) ::tcsetattr(STDIN_FILENO, TCSANOW, &before);
  // Ends the prompt line, since the typed Enter was not echoed.
  std::fputc('\n', stderr);
  return password;
}

void loadProductionSchema(const shell::SqlConnectionData& sql) {
  try {
    bjadi::sql::Settings settings{sql.server, sql.user, sql.password, sql.database};
    bjadi::sql::Connection db(settings);
    db.runScript(productionSchema());
    db.close();
  } catch (const bjadi::sql::Error& e) {
    // SQL errors come out as runtime_error with this prefix.
    throw std::runtime_error(std::string("production database not loaded: ") + e.what());
  }
}

}  // namespace bjadi::tools::demo
