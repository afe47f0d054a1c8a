/*
 * Maps the TRANSAK operator fields to and from the Operator struct. writeOperator replaces the
 * fields that operatorFields lists one by one, so the set and order of written fields is defined
 * in one place and the NIK is never among them.
 */
#include "access/operator_record.h"

namespace bjadi::access {

Operator readOperator(const dbf::Area& t) {
  return {t.str("NIK"),   t.str("NAMA"),     t.str("CABANG"), t.str("DEPT"),
          t.str("LEVEL"), t.str("KODEPROG"), t.str("GUDANG")};
}

std::vector<std::pair<std::string, std::string>> operatorFields(const Operator& op, std::string_view storedPassword) {
  return {{"PASS", std::string(storedPassword)}, {"LEVEL", op.level}, {"KODEPROG", op.codes}, {"NAMA", op.name},
          {"DEPT", op.dept},   {"CABANG", op.branch}, {"GUDANG", op.warehouse}};
}

void writeOperator(dbf::Area& t, const Operator& op, std::string_view storedPassword) {
  for (const auto& [name, value] : operatorFields(op, storedPassword)) t.replace(name, value);
}

}  // namespace bjadi::access
