/*
 * Builds the production database connection from the four SQL settings in the run state, and
 * reports every failure through one alert; openProduction connects and alerts in one step for a
 * screen.
 */
#include "production/production_db.h"

#include "base/runstate.h"
#include "ui/message.h"

namespace bjadi::production {

sql::Settings productionSettings() {
  const auto& s = base::state();
  sql::Settings settings;
  settings.server = s._SQLSERVER;
  settings.user = s._SQLUSER;
  settings.password = s._SQLPASS;
  settings.database = s._SQLDB;
  return settings;
}

void showSqlFailure(const std::string& problem) {
  // The fixed failure heading is joined to the problem text by ";", and the problem is cut to its
  // first 70 characters.
  ui::ALERT(std::string(sql::kConnectionFailed) + ";" + problem.substr(0, 70));
}

std::unique_ptr<sql::Connection> connectProduction(std::string& problem) {
  const sql::Settings settings = productionSettings();
  // A connection is refused here only when both server and database are blank; a missing user or
  // password is left to CONECTOMYSQL.
  if (settings.server.empty() && settings.database.empty()) {
    problem = "Setting MySql belum diisi di Penjualan.ini";
    return nullptr;
  }
  return sql::CONECTOMYSQL(settings, &problem);
}

std::unique_ptr<sql::Connection> openProduction() {
  std::string problem;
  std::unique_ptr<sql::Connection> db = connectProduction(problem);
  if (!db) showSqlFailure(problem);
  return db;
}

}  // namespace bjadi::production
