/*
 * Implements the rules every stock card shares: key padding, the item-range walk over MASTBRJ, the
 * form filter, the unit divisor, row descriptions and the fixed-width number columns.
 */
#include "reports/card_rules.h"

#include "reports/paged_report.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::reports {

std::string kodeKey(std::string_view kode) { return fit(base::trim(kode), 10); }
std::string gudangKey(std::string_view gudang) { return fit(base::trim(gudang), 4); }

void forEachItem(const CardRequest& request, const std::function<void(dbf::Area& item)>& each) {
  dbf::Area& item = store::db().select("MASTBRJ");
  // Order 1 is the KODE order that the range walk and its stop test depend on.
  item.setOrder(1);
  const std::string from = base::trim(request.fromCode);
  const std::string to = base::trim(request.toCode);
  if (from.empty())
    item.goTop();
  else
    item.seek(from, true);
  for (; !item.eof(); item.skip()) {
    // Codes are compared only over the to-code's length. With to-code AB, item ABZ still passes
    // and AC ends the walk.
    if (!to.empty() && item.str("KODE").substr(0, to.size()) > to) break;
    const uint32_t recno = item.recno();
    each(item);
    // The callback may select other areas or move this one. The walk therefore reselects MASTBRJ
    // and returns to the saved record before skipping.
    store::db().select("MASTBRJ");
    if (item.recno() != recno) item.go(recno);
  }
}

bool formPasses(std::string_view form, std::string_view filter) {
  const std::string f = base::trim(filter);
  // A blank filter trims to nothing, so every form passes. Otherwise the form must start with the
  // trimmed filter.
  return form.substr(0, f.size()) == f;
}

double unitDivisor(dbf::Area& item, bool cartons) { return cartons ? item.num("DOS") : 1.0; }

store::ExcludedKinds excludedKinds() { return store::ExcludedKinds::fromSetup(store::db().select("Setup")); }

std::string rowDescription(std::string_view form, std::string_view relasi, std::string_view otherwise) {
  if ((form.substr(0, 4) == "JUAL" || form.substr(0, 4) == "KRCB") && !base::trim(relasi).empty()) {
    dbf::Area& rel = *store::db().find("Relasi");
    // The relation is looked up padded to 9 characters. On a miss the description falls back to
    // otherwise.
    if (rel.seek(fit(base::rtrim(relasi), 9))) return fit(rel.str("NAMA"), 20);
  }
  return fit(otherwise, 20);
}

std::string masked(double v, std::string_view mask) { return " " + base::TRANSFORM(v, mask); }
std::string qtyColumn(double v) { return masked(v, "999999999"); }
std::string priceColumn(double v) { return masked(v, "9999999.99"); }
std::string periodText(const Date& from, const Date& to) {
  return base::dateText(from) + " s/d " + base::dateText(to);
}

}  // namespace bjadi::reports

#include "platform/sheet/cell_ref.h"

namespace bjadi::reports {

std::string columnLetter(int column) { return sheet::columnName(column - 1); }

}  // namespace bjadi::reports
