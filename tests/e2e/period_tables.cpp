/*
 * Opens the demo's tables directly, outside the program, through a dbf Session of their own. Row
 * sums such as periodBalance are built on eachPeriodRow.
 */
#include "period_tables.h"

#include "base/value.h"
#include "demo_installation.h"

void usePeriodDirectory(bjadi::dbf::Session& s, const std::filesystem::path& dir) {
  const std::string today = DemoInstallation::kToday;
  // The period directory is data/ plus the year and month of kToday, so "2026-12-10" gives
  // data/2026-12.
  s.setStartDirectory(dir / "data" / today.substr(0, 7));
  s.setSearchPath({dir / "data"});
}

void eachPeriodRow(const std::filesystem::path& dir, const char* table,
                   const std::function<void(bjadi::dbf::Area&)>& row) {
  bjadi::dbf::Session s;
  usePeriodDirectory(s, dir);
  s.use(table, false);
  auto& a = s.current();
  // Visits every record from the top until eof.
  for (a.goTop(); !a.eof(); a.skip()) row(a);
}

double periodBalance(const std::filesystem::path& dir, const std::string& code, const std::string& warehouse) {
  double q = 0;
  eachPeriodRow(dir, "STOCK", [&](bjadi::dbf::Area& a) {
    // Fields are trimmed before comparing, and every matching row is added, so several rows for
    // one item and warehouse sum.
    if (bjadi::base::trim(a.str("KODE")) == code && bjadi::base::trim(a.str("GUDANG")) == warehouse) q += a.num("JUMLAH");
  });
  return q;
}
