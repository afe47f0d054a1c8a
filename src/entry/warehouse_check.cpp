/*
 * Checks a header form's warehouse code and builds the entry field that applies the check. The
 * field's validator captures the operator's prefix by value and reads the edited text through the
 * target pointer.
 */
#include "entry/warehouse_check.h"

#include "access/rights.h"
#include "store/stock/warehouses.h"
#include "ui/message.h"
#include "base/value.h"

namespace bjadi::entry {

bool checkWarehouse(const std::string& code, std::string_view operatorPrefix) {
  std::string why = store::warehouseRefusal(code);
  // The installation's refusal comes first; the prefix is only checked when that passed, so only
  // one reason is shown.
  if (why.empty() && !access::CEKGUDANG(code, operatorPrefix))
    why = "Gudang " + base::trim(code) + " bukan gudang anda (" + std::string(operatorPrefix) + ")";
  if (why.empty()) return true;
  ui::PESAN(why, "gr+/r");
  return false;
}

ui::GetField warehouseField(int row, int col, std::string* target, const std::string& colour, const WorkingSet& ws) {
  const std::string prefix = ws.warehouse;
  return ui::GetField{row, col, target, "@!", colour, [target, prefix] { return checkWarehouse(*target, prefix); }, {},
                  4};
}

}  // namespace bjadi::entry
