#include "store/stock/journalled_save.h"

#include "store/stock/save_journal.h"
#include "store/stock/save_recovery.h"
#include "store/stock/journal_text.h"
#include "store/stock/step_runner.h"

namespace bjadi::store {

bool saveJournalled(SaveAreas& areas, const std::function<std::optional<SavePlan>()>& plan) {
  SaveJournal journal(areas.master.path().parent_path());
  finishLeftOverSave(journal);
  std::optional<SavePlan> planned = plan();
  if (!planned) return false;
  expectSeen(*planned, areas);
  journal.begin(encodePlan(*planned, journal.dir()));
  runSteps(*planned, areas, 0, [&](size_t i, const std::string& seen) { journal.note(stepNote(i, seen)); });
  journal.complete(planFiles(*planned));
  return true;
}

}  // namespace bjadi::store
