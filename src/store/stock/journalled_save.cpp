#include "store/stock/journalled_save.h"

#include "platform/dbf/index_sync.h"
#include "store/access.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "store/stock/journal_text.h"
#include "store/stock/step_runner.h"

namespace bjadi::store {

bool saveJournalled(SaveAreas& areas, const std::function<std::optional<SavePlan>()>& plan,
                    const std::function<void()>& written) {
  return saveJournalledIn(areas.master.path().parent_path(), areas, plan, written);
}

bool saveJournalledIn(const std::filesystem::path& root, SaveAreas& areas,
                      const std::function<std::optional<SavePlan>()>& plan, const std::function<void()>& written) {
  SaveJournal journal(root);
  finishLeftOverSave(journal);
  std::optional<SavePlan> planned = plan();
  if (!planned) return false;
  carryOutPlan(journal, areas, *planned, written);
  return true;
}

void carryOutPlan(SaveJournal& journal, SaveAreas& areas, SavePlan& plan, const std::function<void()>& written) {
  expectSeen(plan, areas);
  journal.begin(encodePlan(plan, journal.dir()));
  if (written) written();
  // The log names every index the steps touch; a power cut before the next
  // checkpoint rebuilds them (save_journal.h), so their change logs need no
  // syncs of their own.
  dbf::ScopedIndexLogSync lighter(dbf::IndexLogSync::AtSyncWritten);
  {
    dbf::ScopedDeferredIndexWrites deferred;
    // A step that finds what the plan expected needs no note: recovery
    // reads the same from the plan.
    runSteps(plan, areas, 0, [&](size_t i, const std::string& seen) {
      if (seen != plan.steps[i].expected) journal.note(stepNote(i, seen));
    });
    dbf::writeDeferredIndexes();
  }
  dbf::emptyIndexLogsWritten();
  journal.complete();
}

void saveRecordsJournalled(SaveJournal& journal, char role, dbf::Area& area, std::vector<SaveStep> steps) {
  if (steps.empty()) return;
  // The table stands in for the stock roles it does not use (recovery does
  // the same for a plan without them).
  SaveAreas areas{db(), nullptr, area, area, area, {{role, &area}}};
  SavePlan plan;
  plan.document = area.path().filename().string();
  addTable(plan, role, area);
  plan.steps = std::move(steps);
  carryOutPlan(journal, areas, plan);
}

void saveRecordsJournalledIn(const std::filesystem::path& root, char role, dbf::Area& area,
                             const std::function<std::vector<SaveStep>()>& plan) {
  SaveJournal journal(root);
  finishLeftOverSave(journal);
  saveRecordsJournalled(journal, role, area, plan());
}

namespace {

void saveOneRecord(const std::filesystem::path& root, char role, dbf::Area& area, SaveStep step) {
  saveRecordsJournalledIn(root, role, area, [&] {
    std::vector<SaveStep> steps;
    steps.push_back(std::move(step));
    return steps;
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
