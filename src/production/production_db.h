// The production department's database as the production screens reach
// it: the installation's four settings, and the connection that says why
// it failed.
#pragma once

#include <memory>

#include "platform/sql/sql.h"

namespace bjadi::production {

// The settings of the connection file's [MySql] section.
sql::Settings productionSettings();

// CONECTOMYSQL with the installation's settings: the connection, or nothing
// with what failed in `problem`.
std::unique_ptr<sql::Connection> connectProduction(std::string& problem);

// CONECTOMYSQL for a screen: the connection, or nothing after the alert
// "MySql Connection Failed" with what failed below it.
std::unique_ptr<sql::Connection> openProduction();

// Shows a failure met while reading: the alert and what failed.
void showSqlFailure(const std::string& problem);

}  // namespace bjadi::production
