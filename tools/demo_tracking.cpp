/*
 * Writes one delivery note of today, 24 pieces of BJ0027, through document() and adds its
 * receivable to PIUTANG. To do this it points the program's session at the data root and the
 * period, so dispatch::openMemoTables can find the tables there. The search path in force before
 * is saved and put back at the end.
 */
#include "demo_tracking.h"

#include <stdexcept>

#include "base/dates.h"
#include "demo_returns.h"
#include "dispatch/memo_chain.h"
#include "platform/dbf/dbf.h"
#include "store/access.h"
#include "store/stock/movement_save.h"

namespace bjadi::tools::demo {

void fillTrackingDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik) {
  dbf::Session& db = store::db();
  const Date today = base::today();
  // Starts from an empty session, so the tables are reopened through the new search path.
  db.closeAll();
  const auto searchPath = db.searchPath();
  db.setSearchPath({root, root / period});
  if (!dispatch::openMemoTables(' ')) throw std::runtime_error("demo tracking: tables");
  // An item no other demo document moves, so no demo balance changes.
  document("JUAL+", "SJ-0000207", "J+", true, {{"BJ0027", "GD01", 24, 3000, ""}},
           {{"RELASI", std::string("R001")}, {"CETAK", true}, {"TEMPO", today.plusDays(30)}}, nik, today);
  // PIUTANG is selected rather than opened, so it must already be open under that alias once
  // openMemoTables succeeds.
  dbf::Area& p = db.select("PIUTANG");
  if (!p.append()) throw std::runtime_error("demo tracking: PIUTANG");
  // DEBET 72000 is the note's value: 24 × 3000.
  store::writeFields(p, {{"FORM", std::string("PIUT+")}, {"NOTA", std::string("SJ-0000207")},
                         {"RELASI", std::string("R001")}, {"TIPE", std::string("TK")}, {"TANGGAL", today},
                         {"SALES", std::string("S01")}, {"DEBET", 72000.0}, {"TEMPO", today.plusDays(30)},
                         {"CODE_ID", std::string("0")}, {"KDCB", std::string("PST01")},
                         {"KTR", std::string("PENJUALAN")}, {"OPERATOR", nik}});
  p.unlock();
  db.closeAll();
  // Puts the caller's search path back after every table has been closed.
  db.setSearchPath(searchPath);
}

}  // namespace bjadi::tools::demo
