/*
 * Reads the installation settings into the shared run state at start-up. loadSettings opens SETUP
 * and fills STP, the search path, printer margins and idle values from it, then opens LOGSETUP and
 * takes the period values from its default row. Each table is opened with its index and closed
 * before the next, so readSetup and readPeriod work on the current area.
 */
#include <unistd.h>

#include "base/dates.h"
#include "platform/dbf/dbf.h"
#include "shell/period_values.h"
#include "base/runstate.h"
#include "shell/saver.h"
#include "shell/startup.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::shell {
namespace {

using base::pad;

// Calls `row` for every SETUP row whose key begins with `prefix`.
template <typename F>
void eachRow(dbf::Area& setup, const std::string& prefix, F row) {
  // The seek needs SETUP's index attached; rows are visited in key order and the scan stops at the
  // first key that does not start with prefix.
  if (!setup.seek(prefix)) return;
  while (!setup.eof() && setup.str("SETUP").compare(0, prefix.size(), prefix) == 0) {
    row(setup);
    setup.skip(1);
  }
}

void readSetup(dbf::Area& setup) {
  auto& s = base::state();
  if (setup.seek("ADJUSTMENT")) s.TGAJUSMENT = base::CTOD(setup.str("KET"));
  // Every STP slot is reset first, so a slot with no SETUP row keeps its padded empty value and
  // nothing from an earlier run.
  for (int i = 1; i <= 13; ++i) s.STP[i] = padStp(i, "");
  s.STP14 = {};
  eachRow(setup, "\xE0SET1", [&](dbf::Area& a) {
    std::string key = base::trim(a.str("SETUP"));
    // The last two characters of the key give the slot number; keys outside 1..13 are ignored.
    int n = base::countOf(key.substr(key.size() - 2));
    if (n >= 1 && n <= 13) s.STP[n] = padStp(n, base::trim(a.str("KET")));
  });
  s.STP14 = base::today();
  eachRow(setup, "\xEF" "DIR", [&](dbf::Area& a) { s._SEARCHPATH += ";" + base::trim(a.str("KET")); });
  PrinterRow p;
  if (setup.seek(pad(printerRowKey(networkName()), 10))) p = unpackPrinterRow(setup.str("KET"));
  s.NLEFTMARGIN = p.left;
  s.NRIGHTMARGIN = p.right;
  s.NTOPMARGIN = p.top;
  s.NBOTTOMMARGIN = p.bottom;
  s.NBARISLAND = p.linesLandscape;
  s.NBARISPORT = p.linesPortrait;
  // STP[13] becomes a path under the data drive, so applySearchPath, run next by loadSettings,
  // sees the full directory.
  s.STP[13] = s._DRVDATA + dbf::hostPath(base::trim(s.STP[13])).string();
  CARISAVER();
}

// The four two-character counts of BUDGET.
void takeCounts(const Budget& b) {
  auto& s = base::state();
  s.ZHARIBATAS = b.daysAfter;
  s.ZHARICETAK = b.daysBefore;
  s.ZBATASPROIN = b.proin;
  s.ZBATASPAJAK = b.pajak;
}

void readPeriod(dbf::Area& log) {
  auto& s = base::state();
  // Scans from the top; only the first row flagged DEFAULT is used.
  log.goTop();
  while (!log.eof() && !log.logical("DEFAULT")) log.skip(1);
  if (log.eof()) return;  // no default row: the period values stay empty
  Budget b = unpackBudget(log.str("BUDGET"));
  s.ZTGLBATAS = b.limit;
  s.ZTGPROSES = b.processing;
  takeCounts(b);
  if (s.ZTGPROSES.empty()) ISITGLPROSES(s.ZTGPROSES);
  if (s.ZTGLBATAS < base::today()) {
    // The first start of a day moves the limit date to today for every
    // later start; this run keeps the limit it read.
    Budget fresh = b;
    fresh.limit = base::today();
    fresh.processing = s.ZTGPROSES;
    store::LOCK_REC();
    log.replace("BUDGET", packBudget(fresh));
    if (log.fieldIndex("KOMPUTER") >= 0) log.replace("KOMPUTER", networkName());
    log.unlock();
    log.go(log.recno());
  }
  // Reads the stored BUDGET again after a possible rewrite, so the counts match what the row now
  // holds.
  takeCounts(unpackBudget(log.str("BUDGET")));
}

// Opens a settings table shared with its index; closes everything when it
// cannot be opened.
bool openSettingsTable(const char* name) {
  auto& db = store::db();
  if (!store::BUKAFILE(name)) {
    db.closeAll();
    return false;
  }
  db.current().attachIndex(name);
  return true;
}

}  // namespace

std::string networkName() {
  char buf[256] = {};
  // The zeroed buffer and the size minus one keep a terminating zero even if the name fills the
  // buffer.
  if (::gethostname(buf, sizeof buf - 1) != 0) return "";
  return buf;
}

bool ISITGLPROSES(Date& d) {
  Date t = base::today();
  d = Date{t.year, t.month, base::countOf(base::CAKHIRBULAN_(t))};
  return true;
}

bool CARISAVER() {
  auto& s = base::state();
  dbf::Area& setup = store::db().select("setup");
  s.CSAVER = setup.seek("SAVER") ? base::trim(setup.str("KET")) : "Penjualan";
  if (s.CSAVER.empty()) s.CSAVER = "Penjualan";
  s.NMENIT = 1;
  if (setup.seek("MENIT")) {
    double m = std::atof(base::trim(setup.str("KET")).c_str());
    if (m > 0) s.NMENIT = m;
  }
  return true;
}

bool loadSettings() {
  auto& s = base::state();
  auto& db = store::db();
  s._SEARCHPATH.clear();
  db.setSearchPath({s._DRVDATA});
  // The search path starts as the data directory alone so SETUP is found there; applySearchPath
  // then widens it.
  if (!openSettingsTable("setup")) return false;
  readSetup(db.current());
  applySearchPath();
  db.closeAll();

  if (!openSettingsTable("Logsetup")) return false;
  readPeriod(db.current());
  db.closeAll();
  return true;
}

}  // namespace bjadi::shell
