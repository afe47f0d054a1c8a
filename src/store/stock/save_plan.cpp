/*
 * Builds the tables and steps of a SavePlan, and finds the work area a step's role letter stands
 * for.
 */
#include "store/stock/save_plan.h"

#include <stdexcept>

namespace bjadi::store {

// 'I', 'K', 'S' and 'M' have their own fields. Any other role takes the first entry of `others`
// with that letter and a non-null area. A role with no area throws logic_error.
dbf::Area& SaveAreas::byRole(char role) {
  switch (role) {
    case 'I':
      if (!headers) throw std::logic_error("the save has no header table");
      return *headers;
    case 'K': return ledger;
    case 'S': return stock;
    case 'M': return master;
    default:
      for (auto& [r, area] : others)
        if (r == role && area) return *area;
      throw std::logic_error(std::string("the save has no table of role ") + role);
  }
}

void addTable(SavePlan& plan, char role, dbf::Area& area) {
  SavePlan::Table t{role, area.path(), {}};
  // Index numbers run from 1 to indexCount.
  for (int n = 1; n <= area.indexCount(); ++n) t.indexes.push_back(area.indexPath(n));
  plan.tables.push_back(std::move(t));
}

// Balance steps come first, in the map's order (by warehouse, then item). Item totals follow,
// summed over all warehouses. A zero change gives no step: (G1,A)+5 and (G2,A)-5 give two Balance
// steps and no ItemTotal.
void addBalanceSteps(SavePlan& plan, const BalanceChanges& changes) {
  std::map<std::string, double> totals;
  for (const auto& [pair, delta] : changes) {
    if (delta == 0) continue;
    SaveStep step;
    step.kind = SaveStep::Kind::Balance;
    step.gudang = pair.first;
    step.kode = pair.second;
    step.delta = delta;
    plan.steps.push_back(step);
    totals[pair.second] += delta;
  }
  for (const auto& [kode, delta] : totals) {
    if (delta == 0) continue;
    SaveStep step;
    step.kind = SaveStep::Kind::ItemTotal;
    step.kode = kode;
    step.delta = delta;
    plan.steps.push_back(step);
  }
}

SaveStep writeStep(char role, uint32_t recno, FieldList fields, char mark) {
  SaveStep step;
  step.kind = SaveStep::Kind::Write;
  step.role = role;
  step.recno = recno;
  step.mark = mark;
  step.fields = std::move(fields);
  return step;
}

SaveStep appendStep(char role, size_t identifying, FieldList fields) {
  SaveStep step;
  step.kind = SaveStep::Kind::Append;
  step.role = role;
  step.identifying = identifying;
  step.fields = std::move(fields);
  return step;
}

SaveStep addToFieldStep(char role, std::string order, std::string key, std::string field, double delta) {
  SaveStep step;
  step.kind = SaveStep::Kind::AddToField;
  step.role = role;
  step.order = std::move(order);
  step.key = std::move(key);
  step.field = std::move(field);
  step.delta = delta;
  return step;
}

}  // namespace bjadi::store
