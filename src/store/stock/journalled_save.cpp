#include "store/stock/journalled_save.h"

#include "store/access.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "store/stock/journal_text.h"
#include "store/stock/step_runner.h"

namespace bjadi::store {

bool saveJournalled(SaveAreas& areas, const std::function<std::optional<SavePlan>()>& plan) {
  return saveJournalledIn(areas.master.path().parent_path(), areas, plan);
}

bool saveJournalledIn(const std::filesystem::path& root, SaveAreas& areas,
                      const std::function<std::optional<SavePlan>()>& plan) {
  SaveJournal journal(root);
  finishLeftOverSave(journal);
  std::optional<SavePlan> planned = plan();
  if (!planned) return false;
  expectSeen(*planned, areas);
  journal.begin(encodePlan(*planned, journal.dir()));
  runSteps(*planned, areas, 0, [&](size_t i, const std::string& seen) { journal.note(stepNote(i, seen)); });
  journal.complete();
  return true;
}

namespace {

// A plan of one step on one table: the table stands in for the stock roles
// it does not use (recovery does the same for a plan without them).
void saveOneRecord(const std::filesystem::path& root, char role, dbf::Area& area, SaveStep step) {
  SaveAreas areas{db(), nullptr, area, area, area, {{role, &area}}};
  saveJournalledIn(root, areas, [&]() -> std::optional<SavePlan> {
    SavePlan plan;
    plan.document = area.path().filename().string();
    addTable(plan, role, area);
    plan.steps.push_back(std::move(step));
    return plan;
  });
}

}  // namespace

void writeRecordJournalled(const std::filesystem::path& root, char role, dbf::Area& area, uint32_t recno,
                           FieldList fields) {
  saveOneRecord(root, role, area, writeStep(role, recno, std::move(fields)));
}

void appendRecordJournalled(const std::filesystem::path& root, char role, dbf::Area& area, size_t identifying,
                            FieldList fields) {
  saveOneRecord(root, role, area, appendStep(role, identifying, std::move(fields)));
}

}  // namespace bjadi::store
