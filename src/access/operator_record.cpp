#include "access/operator_record.h"

namespace bjadi::access {

Operator readOperator(const dbf::Area& t) {
  return {t.str("NIK"),   t.str("NAMA"),     t.str("CABANG"), t.str("DEPT"),
          t.str("LEVEL"), t.str("KODEPROG"), t.str("GUDANG")};
}

void writeOperator(dbf::Area& t, const Operator& op, std::string_view storedPassword) {
  t.replace("PASS", storedPassword);
  t.replace("LEVEL", op.level);
  t.replace("KODEPROG", op.codes);
  t.replace("NAMA", op.name);
  t.replace("DEPT", op.dept);
  t.replace("CABANG", op.branch);
  t.replace("GUDANG", op.warehouse);
}

}  // namespace bjadi::access
