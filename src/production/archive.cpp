/*
 * Opens a closed month's archived tables under their own aliases, closes them again, and locates
 * the month's archive directory. BUKASEJARAH either opens every table with its indexes or closes
 * what it opened and returns false; TUTUPSEJARAH closes by alias alone.
 */
#include "production/archive.h"

#include <cstdio>

#include "base/runstate.h"
#include "base/value.h"
#include "platform/console/console.h"
#include "store/access.h"

namespace bjadi::production {

bool BUKASEJARAH(const std::filesystem::path& directory, const std::vector<std::string>& tables,
                 const std::vector<std::vector<std::string>>& indexes, const std::vector<std::string>& aliases,
                 bool exclusive) {
  auto& con = console::screen();
  const console::Region saved = con.saveScreen();
  // The directory shows on row 22 from column 50, padded to 29 characters, in colours chosen for
  // colour or monochrome screens; the saved screen is restored on every path.
  con.say(22, 50, base::pad(directory.string(), 29), std::string(con.pick("W+/bg", "W/w")));
  std::vector<std::string> opened;
  bool ok = true;
  try {
    for (size_t i = 0; i < tables.size() && ok; ++i) {
      // aliases.at(i) throws when there are fewer aliases than tables; the catch below then
      // reports failure.
      ok = store::BUKAFILE(tables[i], exclusive, 5, aliases.at(i), directory.string());
      if (!ok) break;
      // Only aliases that actually opened are recorded, so the rollback closes exactly those.
      opened.push_back(aliases[i]);
      if (i < indexes.size())
        for (const std::string& ix : indexes[i]) store::db().current().attachIndex((directory / ix).string());
    }
  } catch (const std::exception&) {
    ok = false;  // a month without its archive: the caller looks no further
  }
  if (!ok)
    for (const std::string& alias : opened) store::db().close(alias);
  con.restore(saved);
  return ok;
}

// Only the aliases are used; aliases not open are skipped, so calling it twice does nothing more.
void TUTUPSEJARAH(const std::vector<std::string>&, const std::vector<std::vector<std::string>>&,
                  const std::vector<std::string>& aliases) {
  for (const std::string& alias : aliases)
    if (store::db().find(alias)) store::db().close(alias);
}

std::filesystem::path closedArchiveDirectory(const Date& date) {
  char month[16] = "199901";
  if (!date.empty() && date.year >= 2000)
    std::snprintf(month, sizeof month, "%04d%02d", date.year % 10000, date.month % 100);
  const std::string server = base::trim(base::state()._SERVER);
  std::filesystem::path dir = dbf::hostPath((server.empty() ? "" : server + "\\") + "WORK\\JOS\\CLOSED\\" + month);
  // A relative result is anchored at the store's start directory.
  if (dir.is_relative()) dir = store::db().startDirectory() / dir;
  return dir;
}

}  // namespace bjadi::production
