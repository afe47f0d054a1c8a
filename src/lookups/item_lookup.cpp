/*
 * Looks up items in MASTBRJ. When the typed code holds "?" or "/" it first offers a pick list by
 * code or by name; it then checks that the resulting code exists. It also gives the name of a
 * code.
 */
#include "lookups/lookups.h"
#include "platform/console/console.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "ui/bantuan.h"

namespace bjadi::lookups {

namespace {

// The item pick list in the given order, starting at `start`; the chosen code.
std::string pickItem(dbf::Area& master, int order, std::string_view start, std::string_view colour) {
  master.setOrder(order);
  std::vector<ui::BantuanColumn> columns;
  // Every field of MASTBRJ becomes a column of the pick list.
  for (const dbf::Field& f : master.fields()) columns.emplace_back(f.name);
  int kodeColumn = master.fieldIndex("KODE") + 1;
  base::Value chosen = ui::BANTUAN(master, 9, 2, 20, 76, columns, {}, 0, kodeColumn, start, colour);
  const std::string* code = std::get_if<std::string>(&chosen);
  // A cancelled pick gives an empty code, which then replaces the typed one.
  return code ? *code : std::string();
}

}  // namespace

bool CARIMASTERBARANG(std::string& kode, std::string& copy, std::string_view colour, bool result) {
  console::Console& con = console::screen();
  dbf::Session& session = store::db();
  store::KeepCurrentArea keep(session);
  dbf::Area& master = session.select("MASTBRJ");
  const std::string boxColour(colour.empty() ? con.pick("W+/b", "W+/w") : colour);
  if (const auto at = kode.find('?'); at != std::string::npos)
    kode = pickItem(master, 1, std::string_view(kode).substr(0, at), boxColour);
  if (const auto at = kode.find('/'); at != std::string::npos) {
    kode = pickItem(master, 2, std::string_view(kode).substr(0, at), boxColour);
    // The order is switched back to 1 after a name pick; the existence seek below uses the KODE
    // order either way.
    master.setOrder(1);
  }
  con.showCursor(true);
  copy = kode;
  store::UseOrder byCode(master, "KODE");
  // With result true an unknown code still passes, so only result false makes this a real
  // existence check.
  return store::seekLive(master, store::padToField(master, "KODE", kode)) || result;
}

std::string NMS(std::string_view kode) {
  dbf::Session& session = store::db();
  store::KeepCurrentArea keep(session);
  dbf::Area& master = session.select("MASTBRJ");
  store::UseOrder byCode(master, "KODE");
  if (store::seekLive(master, store::padToField(master, "KODE", kode))) return master.str("NAMA");
  // The blank name is padded to NAMA's width, matching the length of a found name.
  return store::padToField(master, "NAMA", "");
}

}  // namespace bjadi::lookups
