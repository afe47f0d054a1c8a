// init DIR: an empty installation: every root table in DIR, a first period
// directory named after this month holding the period tables of every
// branch, the default LOGSETUP row and the SETUP row naming the period.
#include <cstdio>
#include <ctime>

#include "admin_commands.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::tools {
namespace fs = std::filesystem;

namespace {

Date today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::string ddmmyyyy(const Date& d) {
  char buf[48];  // room for any three ints
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", d.day, d.month, d.year);
  return buf;
}

// Limit date, processing date, then the day windows: 7 days after and 31
// before the limit date; the two kept-only values 0.
std::string defaultBudget(const Date& limit, const Date& processing) {
  return ddmmyyyy(limit) + ddmmyyyy(processing) + "   " + " 7" + " " + "31" + " " + " 0" + "  " + " 0";
}

void writeStartRows(const fs::path& root, const std::string& periodName, const Date& now) {
  Date monthEnd{now.year, now.month, Date::daysInMonth(now.year, now.month)};
  dbf::Session s;
  s.use(store::fileInDir(root, "LOGSETUP", ".dbf").string(), true, "LOGSETUP");
  auto& log = s.current();
  log.attachIndex(store::fileInDir(root, "Logsetup", ".ntx").string());
  if (!log.append()) throw dbf::Error(log.path(), "could not append the period row");
  log.replace("DEFAULT", true);
  log.replace("LOGEDPATH", periodName);
  log.replace("LOGEDDATE", monthEnd);
  log.replace("BUDGET", defaultBudget(now, monthEnd));
  log.unlock();

  s.use(store::fileInDir(root, "SETUP", ".dbf").string(), true, "SETUP");
  auto& setup = s.current();
  setup.attachIndex(store::fileInDir(root, "setup", ".ntx").string());
  if (!setup.append()) throw dbf::Error(setup.path(), "could not append the period setting");
  setup.replace("SETUP", std::string("\xE0SET113"));
  setup.replace("KET", periodName);
  setup.unlock();
  s.closeAll();
}

}  // namespace

int runInit(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: bjadi-admin init DIR\n", stderr);
    return 2;
  }
  const fs::path root = args[0];
  // Never over an installation: creating a table replaces the file.
  if (fs::exists(root) && !tableFiles(root).empty()) {
    std::fprintf(stderr, "%s already holds tables; nothing was changed\n", root.string().c_str());
    return 1;
  }
  const Date now = today();
  char name[32];  // room for any two ints
  std::snprintf(name, sizeof name, "%04d-%02d", now.year, now.month);
  const std::string periodName = name;
  const fs::path period = root / periodName;
  fs::create_directories(period);

  size_t tables = 0, indexes = 0;
  for (const auto& t : store::allTables()) {
    store::createCatalogueTable(t.location == store::Location::Root ? root : period, t);
    ++tables;
    indexes += t.indexes.size();
  }
  writeStartRows(root, periodName, now);
  std::printf("%s: %zu tables, %zu indexes, period directory %s\n", root.string().c_str(), tables, indexes,
              periodName.c_str());
  return 0;
}

}  // namespace bjadi::tools
