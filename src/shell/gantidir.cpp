/*
 * Lets the operator switch the period directory below the data root. GANTIDIR opens LOGSETUP,
 * draws the box and runs one GET whose check is CARIDIR2. That check accepts a '?' browse of
 * LOGSETUP, a registered name, or an unregistered directory holding a ledger table, and it
 * supplies the period date. On acceptance STP[13] and STP14 take the new directory and date. After
 * the GET, applySearchPath rebuilds the search path from the data root, the period directory and
 * _SEARCHPATH.
 */
#include <filesystem>
#include <optional>

#include "platform/console/console.h"
#include "platform/dbf/dbf.h"
#include "shell/period_values.h"
#include "base/runstate.h"
#include "shell/saver.h"
#include "store/access.h"
#include "ui/bantuan.h"
#include "ui/draw.h"
#include "ui/get.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::shell {
namespace {

constexpr int kNameWidth = 35;

using base::pad;

// The ledger file of a period directory below the data root, if present.
std::optional<std::filesystem::path> ledgerIn(std::string_view dir, std::string_view file) {
  // _DRVDATA ends with '/', as connectionStep sets it, so the directory name is appended directly.
  std::string base = base::state()._DRVDATA + dbf::hostPath(base::trim(dir)).string() + "/";
  return store::db().find(base + std::string(file), ".dbf");
}

bool holdsLedger(std::string_view dir) { return ledgerIn(dir, "Kstock") || ledgerIn(dir, "stockKP"); }

// A period directory lies below the data root: a relative name without
// "..", and no link leading out of the root either.
bool belowDataRoot(std::string_view dir) {
  namespace fs = std::filesystem;
  const fs::path name = dbf::hostPath(base::trim(dir));
  // A name is rejected before touching the disk if it is empty, absolute, has a root name, or has
  // any ".." part.
  if (name.empty() || name.is_absolute() || name.has_root_name()) return false;
  for (const auto& part : name)
    if (part == "..") return false;
  std::error_code ec;
  // weakly_canonical resolves links, so a name that is a link leading out of the root fails the
  // prefix test below. An error while resolving refuses the name.
  const fs::path root = fs::weakly_canonical(base::state()._DRVDATA, ec);
  const fs::path full = fs::weakly_canonical(fs::path(base::state()._DRVDATA) / name, ec);
  if (ec) return false;
  auto r = root.begin(), f = full.begin();
  // Every root component must match in full; the empty last component left by a trailing '/' is
  // skipped. With root /srv/data/ and name per01, /srv/data/per01 matches, but a per01 linking to
  // /tmp differs at "srv".
  for (; r != root.end() && !r->empty(); ++r, ++f)
    if (f == full.end() || *r != *f) return false;
  return true;
}

bool refuseOutsideRoot() {
  ui::PESAN("Direktori harus di dalam direktori data....", "gr+/r");
  return false;
}

// The number tells which of CARIDIR2's checks refused the directory.
bool refuse(int n) {
  ui::PESAN("Direktori salah (" + std::to_string(n) + ")....", "gr+/r");
  return false;
}

// The date of the first ledger record of an unregistered directory.
std::optional<Date> firstLedgerDate(const std::filesystem::path& file) {
  auto& db = store::db();
  const std::string alias = "CARIDIR";
  // A table that cannot be opened gives no date, which the callers refuse just like an empty date.
  if (!store::BUKAFILE(file.stem().string(), false, 5, alias, file.parent_path().string())) return {};
  dbf::Area& a = db.select(alias);
  a.goTop();
  // An empty table yields an empty date.
  Date d = a.eof() ? Date{} : a.date("TANGGAL");
  db.close(alias);
  // LOGSETUP is made current again for CARIDIR2 and the GET around it.
  db.select("LOGSETUP");
  return d;
}

}  // namespace

void applySearchPath() {
  auto& s = base::state();
  std::vector<std::filesystem::path> dirs;
  // The list is built in order: data root, then period directory, then the _SEARCHPATH entries.
  if (!s._DRVDATA.empty()) dirs.push_back(s._DRVDATA);
  std::string period = base::trim(s.STP[13]);
  if (!period.empty()) dirs.push_back(period);
  size_t i = 0;
  while (i < s._SEARCHPATH.size()) {
    // Entries are read between ';' marks, starting after the first character: ";a;b" gives "a"
    // then "b". Blank entries are dropped.
    size_t next = s._SEARCHPATH.find(';', i + 1);
    std::string d = base::trim(s._SEARCHPATH.substr(i + 1, next == std::string::npos ? std::string::npos : next - i - 1));
    if (!d.empty()) dirs.push_back(dbf::hostPath(d));
    if (next == std::string::npos) break;
    i = next;
  }
  store::db().setSearchPath(dirs);
}

bool CARIDIR2(std::string& dir, Date& date) {
  auto& con = console::screen();
  auto& db = store::db();
  console::Region saved = con.saveScreen();
  dbf::Area& log = db.select("LOGSETUP");
  std::string typed = base::trim(dir);
  // '?' opens the LOGSETUP browse, starting from the text typed before the '?'.
  if (size_t q = typed.find('?'); q != std::string::npos) {
    base::Value chosen = ui::BANTUAN(log, 15, 20, 20, 70, {"LOGEDPATH", "LOGEDDATE"}, {"Directory", "Tg. Proses"}, 0,
                                   1, typed.substr(0, q), "gr+/b");
    con.restore(saved);
    const auto* name = std::get_if<std::string>(&chosen);
    // Esc, a non-text result, a blank name, or a browse left at end of file does not count as a
    // choice.
    if (con.lastKey() == key::ESC || !name || base::trim(*name).empty() || log.eof()) return false;
    if (!belowDataRoot(*name)) return refuseOutsideRoot();
    dir = pad(*name, kNameWidth);
    // The date comes from the LOGSETUP row the browse stopped on.
    date = log.date("LOGEDDATE");
    if (!holdsLedger(dir)) return refuse(1);
  } else if (typed.empty()) {
    return false;
  } else if (!belowDataRoot(typed)) {
    return refuseOutsideRoot();
  } else if (log.seek(pad(typed, kNameWidth))) {
    if (!holdsLedger(typed)) return refuse(2);
    date = log.date("LOGEDDATE");
  } else if (auto k = ledgerIn(typed, "Kstock")) {
    auto d = firstLedgerDate(*k);
    if (!d || d->empty()) return refuse(3);
    date = *d;
  } else if (auto s = ledgerIn(typed, "stockKp")) {
    auto d = firstLedgerDate(*s);
    if (!d || d->empty()) return refuse(4);
    date = *d;
  } else {
    return refuse(5);
  }
  con.restore(saved);
  return true;
}

bool GANTIDIR() {
  auto& s = base::state();
  auto& db = store::db();
  auto& con = console::screen();
  // The field starts from lastDirectoryName of the current period directory, padded to the field
  // width, and the date starts as STP14.
  std::string dir = pad(lastDirectoryName(s.STP[13]), kNameWidth);
  Date date = s.STP14;
  // Without LOGSETUP nothing changes: tables are closed and true is returned.
  if (!store::BUKAFILE("LOGSETUP")) {
    db.closeAll();
    return true;
  }
  // The logsetup index is attached for the seek in CARIDIR2.
  db.current().attachIndex("logsetup");
  ui::ISHADOW(10, 19, 17, 59, "W+/br", true);
  ui::ISHADOW(11, 30, 13, 48, "W+/br", false, true);
  con.say(12, 31, " GANTI DIREKTORI ", "W+/br");
  ui::ISHADOW(14, 21, 16, 57, "W+/br", false, true);
  ui::GetField f;
  f.row = 15;
  f.col = 22;
  f.target = &dir;
  f.picture = "@!K";
  f.colour = "Gr+/br,R/w";
  f.width = kNameWidth;
  f.valid = [&] { return CARIDIR2(dir, date); };
  if (ui::GET(f) != key::ESC) {
    // Only a GET not ended by Esc stores the choice. The period directory is kept as the data root
    // plus the trimmed name.
    s.STP[13] = s._DRVDATA + dbf::hostPath(base::trim(dir)).string();
    s.STP14 = date;
  }
  // Closing all tables and rebuilding the search path happen however the GET ended.
  db.closeAll();
  applySearchPath();
  return true;
}

}  // namespace bjadi::shell
