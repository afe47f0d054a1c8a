/*
 * Gives each test a private copy of a demo installation that is built once per test process.
 * SetUpTestSuite runs bjadi-admin into a template directory named by the process id, SetUp copies
 * it to a directory named by process and test and points the program's store at it, and TearDown
 * closes the store and removes the copy. The reading helpers open dbf sessions of their own on the
 * copy, so they can read beside whatever the store has open. A static object deletes the template
 * when the process exits.
 */
#include "returns_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstdlib>
#include <sstream>

#include "base/dates.h"
#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "store/stock/returns_check.h"
#include "base/value.h"
#include "support/processes.h"

namespace fs = std::filesystem;

namespace bjadi::returns::test {

namespace {

// The process id in the name keeps test processes running at once from sharing or deleting each
// other's template.
fs::path templateDir() { return fs::temp_directory_path() / ("bjadi-returns-demo-" + std::to_string(::getpid())); }

struct TemplateCleanup {
  // The error_code overload keeps a failed removal at process exit from throwing.
  ~TemplateCleanup() {
    std::error_code ec;
    fs::remove_all(templateDir(), ec);
  }
} cleanup;

}  // namespace

void DemoCopy::SetUpTestSuite() {
  // Only the first suite of the process builds the template; later suites reuse it.
  if (fs::exists(templateDir() / "data")) return;
  fs::create_directories(templateDir());
  const char* build = std::getenv("BJADI_BUILD_DIR");
  // BJADI_TODAY matches kToday so the demo data fits the fixed date. Leak detection is off for the
  // tool, and its output goes to demo.log inside the template.
  const std::string cmd = "cd '" + templateDir().string() + "' && BJADI_TODAY=2026-12-10 ASAN_OPTIONS=detect_leaks=0 '" +
                          (fs::path(build ? build : ".") / "bjadi-admin").string() +
                          "' demo data --password rahasia1 > demo.log 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

void DemoCopy::SetUp() {
  std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::replace(name.begin(), name.end(), '/', '-');  // a parameterised test's name
  dir = fs::temp_directory_path() / ("bjadi-returns-" + std::to_string(::getpid()) + "-" + name);
  // Clears a directory left behind under the same name before copying.
  fs::remove_all(dir);
  fs::copy(templateDir(), dir, fs::copy_options::recursive);
  base::setToday(kToday);
  console::useHeadless();
  // The store's areas are closed before it is redirected. Its search order is root then period,
  // the reverse of eachRow's.
  store::db().closeAll();
  store::db().setStartDirectory(dir);
  store::db().setSearchPath({root(), period()});
}

void DemoCopy::TearDown() {
  store::db().closeAll();
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void DemoCopy::eachRow(const std::string& table, const std::function<void(dbf::Area&)>& row) const {
  dbf::Session s;
  s.setStartDirectory(dir);
  s.setSearchPath({period(), root()});
  // Opens the table read-only, finding it in the period directory first and then the root.
  s.use(table, false, "T");
  dbf::Area& a = s.current();
  for (a.goTop(); !a.eof(); a.skip()) row(a);
}

double DemoCopy::balance(const std::string& table, const std::string& kode, const std::string& gudang) const {
  double q = 0;
  eachRow(table, [&](dbf::Area& a) {
    // Sums JUMLAH over rows whose trimmed KODE and GUDANG both match, giving 0 when none do.
    if (base::trim(a.str("KODE")) == kode && base::trim(a.str("GUDANG")) == gudang) q += a.num("JUMLAH");
  });
  return q;
}

double DemoCopy::itemTotal(const std::string& kode) const {
  double q = 0;
  eachRow("MASTBRJ", [&](dbf::Area& a) {
    if (base::trim(a.str("KODE")) == kode) q += a.num("JUMLAH");
  });
  return q;
}

int DemoCopy::count(const std::string& table, const std::function<bool(dbf::Area&)>& which) const {
  int n = 0;
  eachRow(table, [&](dbf::Area& a) { n += which(a) ? 1 : 0; });
  return n;
}

void DemoCopy::appendRecord(const std::string& alias, const store::FieldList& fields) {
  dbf::Area& area = store::db().select(alias);
  // The append must succeed before the fields are written, and the area is unlocked afterwards.
  ASSERT_TRUE(store::APP_REC());
  store::writeFields(area, fields);
  area.unlock();
}

std::string DemoCopy::snapshot(const std::string& table) const {
  std::ostringstream out;
  eachRow(table, [&](dbf::Area& a) {
    // One line per row: the record number, then every field's text after a "|", so any change of
    // content or order shows.
    out << a.recno();
    for (const auto& f : a.fields()) out << "|" << a.str(f.name);
    out << "\n";
  });
  return out.str();
}

std::vector<std::string> DemoCopy::problems() const {
  // Stock-consistency problems first, then returns-record problems; empty only when both checks
  // pass.
  auto p = store::checkStockConsistency(root());
  for (auto& line : store::checkReturnRecords(root())) p.push_back(line);
  return p;
}

std::vector<int> DemoCopy::inParallel(int n, const std::function<int(int)>& work) {
  // This process's work areas are closed before the children start.
  store::db().closeAll();
  return bjadi::testing::runProcesses(n, work);
}

void DemoCopy::meet(int i) const {
  std::ofstream(dir / ("ready" + std::to_string(i)));
  // Polls every 2 ms and only waits for indices 0 and 1, so it fits just inParallel(2, ...).
  while (!fs::exists(dir / "ready0") || !fs::exists(dir / "ready1"))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

}  // namespace bjadi::returns::test
