#include "store/stock/step_runner.h"

#include "store/stock/area_tools.h"
#include "store/stock/balance_change.h"
#include "store/stock/journal_text.h"

namespace bjadi::store {

namespace {

std::string seenText(const detail::ChangeSeen& s) {
  switch (s.kind) {
    case detail::ChangeSeen::Kind::Adds: return "A " + journalNumber(s.before);
    case detail::ChangeSeen::Kind::Creates: return "B " + std::to_string(s.countBefore);
    default: return "C";
  }
}

}  // namespace

void runStep(const SaveStep& step, SaveAreas& areas, const std::function<void(const std::string&)>& note) {
  switch (step.kind) {
    case SaveStep::Kind::Write: {
      dbf::Area& area = areas.byRole(step.role);
      note("-");
      area.go(step.recno);
      detail::lockFresh(area);
      if (step.mark == '*') area.markDeleted();
      if (step.mark == '_' && area.deleted()) area.recall();
      writeFields(area, step.fields);
      area.unlock();
      return;
    }
    case SaveStep::Kind::Append: {
      dbf::Area& area = areas.byRole(step.role);
      note("B " + std::to_string(area.recCount()));
      detail::appendLocked(area);
      writeFields(area, step.fields);
      area.unlock();
      return;
    }
    case SaveStep::Kind::Balance:
      detail::changeBalance(areas.stock, step.gudang, step.kode, step.delta,
                            [&](const detail::ChangeSeen& s) { note(seenText(s)); });
      return;
    case SaveStep::Kind::ItemTotal:
      detail::changeItemTotal(areas.master, step.kode, step.delta,
                              [&](const detail::ChangeSeen& s) { note(seenText(s)); });
      return;
    case SaveStep::Kind::AddToField: {
      dbf::Area& area = areas.byRole(step.role);
      detail::UseOrder order(area, step.order);
      if (!detail::seekLive(area, step.key)) {
        note("C");
        return;
      }
      detail::lockFresh(area);
      const double before = area.num(step.field);
      note("A " + journalNumber(before));
      area.replace(step.field, before + step.delta);
      area.unlock();
      return;
    }
  }
}

void runSteps(const SavePlan& plan, SaveAreas& areas, size_t from,
              const std::function<void(size_t, const std::string&)>& note) {
  for (size_t i = from; i < plan.steps.size(); ++i)
    runStep(plan.steps[i], areas, [&](const std::string& seen) { note(i, seen); });
}

}  // namespace bjadi::store
