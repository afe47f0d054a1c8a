/*
 * Checks the values of a report request. Each check returns nullopt to accept the value, or the
 * text the operator is told. Each one looks up its table by alias and accepts the value when that
 * table is not open.
 */
#include "reports/request_checks.h"

#include <vector>

#include "platform/dbf/dbf.h"
#include "store/access.h"
#include "store/stock/warehouses.h"
#include "base/value.h"

namespace bjadi::reports {

std::optional<std::string> warehouseRefusal(std::string_view field) {
  const std::string code = base::trim(field);
  dbf::Area* setup = store::db().find("Setup");
  if (code.empty() || !setup) return std::nullopt;
  const std::vector<std::string> listed = store::listedWarehouses(*setup);
  // Blank field or no "Setup" area accepts.
  if (listed.empty()) return std::nullopt;  // an installation that lists none
  for (const auto& w : listed)
    if (w.compare(0, code.size(), code) == 0) return std::nullopt;
  return "Gudang " + code + " tidak terdaftar";
}

std::optional<std::string> itemPrefixRefusal(std::string_view code, std::string_view alias) {
  const std::string prefix = base::trim(code);
  dbf::Area* table = store::db().find(alias);
  // A blank prefix, a table that is not open, or a seek that finds the prefix all accept.
  if (prefix.empty() || !table || table->seek(prefix)) return std::nullopt;
  return "Kode " + prefix + " tidak terdaftar";
}

std::optional<std::string> itemRangeRefusal(std::string_view from, std::string_view to) {
  const std::string low = base::trim(from), high = base::trim(to);
  dbf::Area* items = store::db().find("MASTBRJ");
  if (!items) return std::nullopt;
  // Soft-seeks to the first code at or after the low bound, or to the top when the low bound is
  // blank.
  if (low.empty()) items->goTop(); else items->seek(low, true);
  // The range is accepted when that code exists and, compared over the high bound's length, is not
  // past it. With "B" to "C", a first code of "BX1" is accepted, but "D5" refuses the range.
  if (!items->eof() && (high.empty() || items->str("KODE").compare(0, high.size(), high) <= 0)) return std::nullopt;
  return "Kode " + (low.empty() ? std::string("awal") : low) + " s/d " + (high.empty() ? std::string("akhir") : high) +
         " tidak terdaftar";
}

std::optional<std::string> periodRefusal(const Date& from, const Date& to) {
  // Equal dates are accepted, and an empty date refuses the period.
  if (!from.empty() && !to.empty() && from.serial() <= to.serial()) return std::nullopt;
  return "Tanggal salah";
}

}  // namespace bjadi::reports
