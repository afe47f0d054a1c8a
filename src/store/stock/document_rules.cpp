/*
 * Decides whether a movement document may be saved; each check returns a refusal text, or an empty
 * string when allowed.
 */
#include "store/stock/document_rules.h"

#include "base/dates.h"
#include "base/runstate.h"
#include "base/value.h"
#include "store/stock/area_tools.h"
#include "store/stock/warehouses.h"

namespace bjadi::store {

std::string documentRefusal(const MovementDocument& doc) {
  bool anyLine = false;
  for (const MovementLine& line : doc.lines) {
    // A negative quantity refuses the document at once, even on a line that would otherwise be
    // skipped for having no item.
    if (line.keluar < 0 || line.masuk < 0) return NEGATIVE_QUANTITY;
    if (base::trim(line.kode).empty() || (line.keluar == 0 && line.masuk == 0)) continue;
    anyLine = true;
    if (std::string why = warehouseRefusal(line.gudang); !why.empty()) return why;
  }
  return anyLine ? std::string() : std::string(EMPTY_DOCUMENT);
}

Date adjustmentDate(dbf::Area& setup) {
  UseOrder order(setup, "SETUP");
  if (!seekLive(setup, padToField(setup, "SETUP", "ADJUSTMENT"))) return {};
  return base::CTOD(setup.str("KET"));
}

std::string adjustmentRefusal(const MovementDocument& doc, dbf::Area& setup) {
  if (base::state().PROGKODE.find("\\EDP") != std::string::npos) return {};
  Date dated;
  for (const FieldList* fields : {&doc.header, &doc.rowFields})
    for (const auto& [name, value] : *fields)
      if (name == "TANGGAL" && std::holds_alternative<Date>(value)) dated = std::get<Date>(value);
  const Date closed = adjustmentDate(setup);
  // A document dated on the adjustment date itself is refused; one dated a day later is allowed,
  // and a missing date on either side allows it.
  if (closed.empty() || dated.empty() || closed < dated) return {};
  return BEFORE_ADJUSTMENT;
}

}  // namespace bjadi::store
