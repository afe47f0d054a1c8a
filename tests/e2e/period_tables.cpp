#include "period_tables.h"

#include "demo_installation.h"

void usePeriodDirectory(bjadi::dbf::Session& s, const std::filesystem::path& dir) {
  const std::string today = DemoInstallation::kToday;
  s.setStartDirectory(dir / "data" / today.substr(0, 7));
  s.setSearchPath({dir / "data"});
}

void eachPeriodRow(const std::filesystem::path& dir, const char* table,
                   const std::function<void(bjadi::dbf::Area&)>& row) {
  bjadi::dbf::Session s;
  usePeriodDirectory(s, dir);
  s.use(table, false);
  auto& a = s.current();
  for (a.goTop(); !a.eof(); a.skip()) row(a);
}
