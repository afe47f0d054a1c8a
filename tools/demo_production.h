// The demo's production database on a server the user names: its password
// asked for (never taken from the command line) and the schema with its
// notes loaded into the named database.
#pragma once

#include <string>

#include "shell/connfile.h"

namespace bjadi::tools::demo {

// The schema of the production database and the demo's notes (the text of
// tools/rp_produksi.sql, built into the tool).
const char* productionSchema();

// The password of the production database's user: BJADI_SQL_PASSWORD when
// set, else asked on the terminal without echo, else empty.
std::string productionPassword(const std::string& user, const std::string& server);

// Loads the schema into sql.database on sql.server as sql.user; the
// database must exist and the user may create tables in it. Throws
// std::runtime_error naming what failed.
void loadProductionSchema(const shell::SqlConnectionData& sql);

}  // namespace bjadi::tools::demo
