/*
 * Checks an employee NIK in KARYAWAN and can write the employee's name. A "?" opens a NIK/name
 * pick list seeded with the text typed before it, and a chosen NIK replaces the typed one.
 */
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"

namespace bjadi::lookups {

bool GETDRIVER(std::string& nik, int row, int col, std::string_view colour) {
  console::Console& con = console::screen();
  dbf::Session& session = store::db();
  store::KeepCurrentArea keep(session);
  dbf::Area& employees = session.select("KARYAWAN");
  store::UseOrder byNik(employees, "NIK");
  const console::Region saved = con.saveScreen();
  if (const auto at = nik.find('?'); at != std::string::npos) {
    base::Value chosen = ui::BANTUAN(employees, 8, 5, 18, 69, {"NIK", "NAMA"}, {"Nik", "Nama"}, 0, 1,
                                   std::string_view(nik).substr(0, at), "gr+/br");
    if (const auto* text = std::get_if<std::string>(&chosen)) nik = *text;
  }
  con.showCursor(true);
  con.restore(saved);
  // The NIK is padded to the field's width before the seek; after a cancelled pick the typed text,
  // "?" included, is sought unchanged.
  if (!store::seekLive(employees, store::padToField(employees, "NIK", nik))) return false;
  if (row >= 0)
    con.say(row, col, employees.str("NAMA"), colour.empty() ? con.pick("W+/b", "W+/w") : colour);
  return true;
}

}  // namespace bjadi::lookups
