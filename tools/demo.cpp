/*
 * Builds a complete demo installation from the command line. parse fills DemoOptions, and runDemo
 * checks them and, when --sql is given, gets the production database password and optionally loads
 * its schema. It then initialises DIR and runs each demo filler with the data root, the operator
 * NIK and the period name that fillDemo returns, so fillDemo must run before the others. Stock
 * balances are regenerated last, the connection file is written and a summary with the operators'
 * password is printed. Exit code 2 means bad usage, 1 a libsodium failure or any exception, and a
 * nonzero runInit code is passed through.
 */
#include "demo.h"

#include <sodium.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "access/passhash.h"
#include "admin_commands.h"
#include "demo_counting.h"
#include "demo_branch_shipments.h"
#include "demo_damaged.h"
#include "demo_dispatch.h"
#include "demo_tracking.h"
#include "demo_purchases.h"
#include "demo_production_reports.h"
#include "demo_variance_notes.h"
#include "demo_production.h"
#include "demo_archive.h"
#include "maintenance/stock_regeneration.h"
#include "store/catalogue.h"
#include "demo_data.h"
#include "demo_returns.h"
#include "shell/connfile.h"

namespace fs = std::filesystem;

namespace {

// Options gathered by parse. An empty password tells runDemo to generate one, and the SQL user and
// database have defaults that --sql-user and --sql-database replace.
struct DemoOptions {
  fs::path dir, iniDir;
  std::string operatorNik = "1001", password;
  // The production database the demo's production screens read.
  std::string sqlServer, sqlUser = "bjadi", sqlDatabase = "rp_produksi";
  bool sqlLoad = false;  // load the schema and the demo's notes into it
};

// Walks the arguments once, and a flag that takes a value consumes the next argument through
// value, which advances i. A missing value, an unknown flag or a second positional argument
// returns false, and so does a run with no DIR. Example: {"out", "--sql"} fails because --sql has
// nothing after it.
bool parse(const std::vector<std::string>& args, DemoOptions& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--operator") {
      if (!value(o.operatorNik)) return false;
    } else if (a == "--password") {
      if (!value(o.password)) return false;
    } else if (a == "--sql") {
      if (!value(o.sqlServer)) return false;
    } else if (a == "--sql-user") {
      if (!value(o.sqlUser)) return false;
    } else if (a == "--sql-database") {
      if (!value(o.sqlDatabase)) return false;
    } else if (a == "--sql-load") {
      o.sqlLoad = true;
    } else if (a == "--ini-dir") {
      if (!value(v)) return false;
      o.iniDir = v;
    } else if (!a.empty() && a[0] == '-') {
      return false;
    } else if (o.dir.empty()) {
      o.dir = a;
    } else {
      return false;
    }
  }
  return !o.dir.empty();
}

// A random password of nine letters and digits, easy to type.
std::string randomPassword() {
  // The alphabet leaves out i, l, o, 0 and 1, giving 23 letters and 8 digits. sizeof counts the
  // terminating NUL, hence the -1, so randombytes_uniform picks evenly among those 31 characters
  // only.
  const char alphabet[] = "abcdefghjkmnpqrstuvwxyz23456789";
  std::string p;
  for (int i = 0; i < 9; ++i) p += alphabet[randombytes_uniform(sizeof alphabet - 1)];
  return p;
}

}  // namespace

int runDemo(const std::vector<std::string>& args) {
  DemoOptions o;
  // NIK and password are held to 10 characters as the usage text says. An empty NIK is refused,
  // but an empty password only leads to a generated one.
  if (!parse(args, o) || o.operatorNik.empty() || o.operatorNik.size() > 10 || o.password.size() > 10) {
    std::fputs("usage: bjadi-admin demo DIR [--operator NIK] [--password PW] [--ini-dir DIR]\n"
               "                        [--sql SERVER [--sql-user USER] [--sql-database DB] [--sql-load]]\n"
               "  NIK and PW: at most 10 characters each\n"
               "  SERVER: host, host:port or socket path of the production database; its\n"
               "  password is read from BJADI_SQL_PASSWORD (else asked for) and stored sealed only;\n"
               "  --sql-load loads the production schema and the demo's notes into DB\n",
               stderr);
    return 2;
  }
  // The chosen operator must not reuse a NIK that isStaffNik reports as one of the demo's own
  // operators.
  if (bjadi::tools::demo::isStaffNik(o.operatorNik)) {
    std::fprintf(stderr, "bjadi-admin demo: NIK %s belongs to a demo operator; choose another --operator\n",
                 o.operatorNik.c_str());
    return 2;
  }
  if (o.sqlLoad && o.sqlServer.empty()) {
    std::fputs("bjadi-admin demo: --sql-load needs --sql SERVER\n", stderr);
    return 2;
  }
  // libsodium must be initialised before randombytes_uniform is used, and a failure here exits
  // before anything is written.
  if (sodium_init() < 0) return 1;
  const bool generated = o.password.empty();
  if (generated) o.password = randomPassword();
  try {
    // The production database first: a server that refuses leaves nothing made.
    bjadi::shell::SqlConnectionData sql;
    // Without --sql, sql keeps its default value and is still passed to writeConnectionFile below.
    if (!o.sqlServer.empty()) {
      sql = {o.sqlServer, o.sqlUser, bjadi::tools::demo::productionPassword(o.sqlUser, o.sqlServer), o.sqlDatabase};
      if (o.sqlLoad) bjadi::tools::demo::loadProductionSchema(sql);
    }
    fs::create_directories(o.dir);
    // An absolute, normalised path lets parent_path name the directory above DIR. A trailing
    // separator leaves an empty filename, so it is dropped: "/x/demo/" becomes "/x/demo", whose
    // parent is "/x".
    o.dir = fs::absolute(o.dir).lexically_normal();
    if (o.dir.filename().empty()) o.dir = o.dir.parent_path();
    // runInit lays out the empty installation before any filler appends to its tables.
    if (int rc = bjadi::tools::runInit({o.dir.string()}); rc != 0) return rc;
    // fillDemo supplies the period name and the counts and operators printed below, so it has to
    // come first.
    bjadi::tools::demo::DemoSummary sum = bjadi::tools::demo::fillDemo(o.dir, o.operatorNik, o.password);
    bjadi::tools::demo::fillDamagedGoodsDemo(o.dir, sum.period, o.operatorNik, o.password);
    bjadi::tools::demo::fillCounting(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillReportDemo(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillBranchShipmentDemo(o.dir, sum.period, o.operatorNik);
    // By default the ini directory is DIR's parent, and the returns demo and the connection file
    // both use this same directory.
    fs::path iniDir = o.iniDir.empty() ? o.dir.parent_path() : fs::absolute(o.iniDir);
    bjadi::tools::demo::fillReturnsDemo(o.dir, iniDir, o.operatorNik);
    bjadi::tools::demo::fillDispatchDemo(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillTrackingDemo(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillPurchasesDemo(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillProductionReportDemo(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillVarianceNotesDemo(o.dir, sum.period, o.operatorNik);
    bjadi::tools::demo::fillArchiveDemo(o.dir);
    // Drafts and imaginary returns of the sales side hold stock too: set the
    // balances from every document by the rule the check compares against.
    bjadi::maintenance::regenerateStock(
        {o.dir, o.dir / sum.period, bjadi::store::tableBranches(), {}, true});
    // The connection file names localhost and the absolute data directory, together with the
    // production connection data.
    bjadi::shell::writeConnectionFile(iniDir / bjadi::shell::kConnectionFileName,
                                      {"localhost", "", "", o.dir.string()}, sql);
    std::printf("demo: %d items, %d warehouses, %d ledger lines, period %s\n", sum.items, sum.warehouses,
                sum.ledgerLines, sum.period.c_str());
    if (o.sqlLoad)
      std::printf("production database: schema and notes loaded into %s on %s\n", o.sqlDatabase.c_str(),
                  o.sqlServer.c_str());
    std::printf("connection file: %s\n", (iniDir / bjadi::shell::kConnectionFileName).string().c_str());
    std::printf("start the program in %s and sign in with one of these operators:\n", iniDir.string().c_str());
    for (const auto& op : sum.operators)
      std::printf("  NIK %-5s %-14s %s\n", op.nik.c_str(), op.name.c_str(), op.role.c_str());
    std::printf("every demo operator's password: %s%s (stored hashed only; shown this once)\n", o.password.c_str(),
                generated ? " (generated)" : "");
  } catch (const std::exception& e) {
    // An exception from any step ends the run with code 1, and whatever was already written stays
    // in DIR.
    std::fprintf(stderr, "bjadi-admin demo: %s\n", e.what());
    return 1;
  }
  return 0;
}
