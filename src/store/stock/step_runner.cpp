/*
 * Prepares and makes the steps of a save plan so that each step leaves a short note of what it
 * found before writing: "A" plus the old number when it adds to an existing value, "B" plus the
 * record count when it appends or creates a record, "C" when the record to change is missing, and
 * the earlierSeen text of the stored fields for a rewrite. expectSeen computes these notes ahead
 * from the tables as they stand, and runStep reports the same texts through its callback at run
 * time, so the two can be compared. runSteps makes steps from a given index onward and tags each
 * note with its step index.
 */
#include "store/stock/step_runner.h"

#include <map>

#include "store/stock/area_tools.h"
#include "store/stock/balance_change.h"
#include "store/stock/journal_text.h"

namespace bjadi::store {

namespace {

// Maps the kinds reported by changeBalance and changeItemTotal to the same texts runStep writes
// directly. Any kind other than Adds and Creates becomes "C", so a missing master record notes
// like a missing AddToField record.
std::string seenText(const detail::ChangeSeen& s) {
  switch (s.kind) {
    case detail::ChangeSeen::Kind::Adds: return "A " + journalNumber(s.before);
    case detail::ChangeSeen::Kind::Creates: return "B " + std::to_string(s.countBefore);
    default: return "C";
  }
}

// What the fields of the current record hold, as stored.
StoredFields storedFields(dbf::Area& area, const FieldList& fields) {
  // Memo fields are left out; fields the area lacks are skipped rather than read.
  StoredFields out;
  for (const auto& [name, value] : fields) {
    const int i = area.fieldIndex(name);
    if (i >= 0 && area.fields()[size_t(i)].type != 'M') out.emplace_back(name, area.str(name));
  }
  return out;
}

// Predicts an add step: "A" with the current number when a live record has the key, else "C".
// Nothing is locked, so the value is the one currently read.
std::string numberSeen(dbf::Area& area, const std::string& order, const std::string& key, const std::string& field) {
  detail::UseOrder use(area, order);
  return detail::seekLive(area, key) ? "A " + journalNumber(area.num(field)) : "C";
}

}  // namespace

void expectSeen(SavePlan& plan, SaveAreas& areas) {
  // Each append of the plan finds the records its earlier appends made.
  std::map<char, uint32_t> appended;
  // The count already planned for a role is added to the record count, so two appends of role 'S'
  // to a 10-record table expect "B 10" and then "B 11".
  auto countBefore = [&](char role, dbf::Area& area) {
    return "B " + std::to_string(area.recCount() + appended[role]++);
  };
  for (SaveStep& step : plan.steps) switch (step.kind) {
      case SaveStep::Kind::Write: {
        dbf::Area& area = areas.byRole(step.role);
        // Moves the area's record pointer to the step's record; the pointer is not put back
        // afterwards.
        area.go(step.recno);
        step.expected = earlierSeen(storedFields(area, step.fields));
        break;
      }
      case SaveStep::Kind::Append:
        step.expected = countBefore(step.role, areas.byRole(step.role));
        break;
      case SaveStep::Kind::Balance: {
        dbf::Area& stock = areas.stock;
        const std::string key =
            detail::padToField(stock, "GUDANG", step.gudang) + detail::padToField(stock, "KODE", step.kode);
        step.expected = numberSeen(stock, "GUDANG+KODE", key, "JUMLAH");
        // A missing balance is created by the step, so it expects an append, counted under role
        // 'S' and so shared with the plan's Append steps of that role.
        if (step.expected == "C") step.expected = countBefore('S', stock);
        break;
      }
      case SaveStep::Kind::ItemTotal:
        step.expected = numberSeen(areas.master, "KODE", detail::padToField(areas.master, "KODE", step.kode), "JUMLAH");
        break;
      case SaveStep::Kind::AddToField:
        step.expected = numberSeen(areas.byRole(step.role), step.order, step.key, step.field);
        break;
    }
}

// Each branch reports through `note` before its first write, so a note on disk means the step may
// have begun but the value it names is the one from before.
void runStep(const SaveStep& step, SaveAreas& areas, const std::function<void(const std::string&)>& note) {
  switch (step.kind) {
    case SaveStep::Kind::Write: {
      dbf::Area& area = areas.byRole(step.role);
      area.go(step.recno);
      // The lock is taken before the snapshot, so the note records the file's contents under the
      // lock.
      detail::lockFresh(area);
      // What the fields held: a writer stopped between the record and its
      // index entries leaves keys of these contents (or of some of them).
      note(earlierSeen(storedFields(area, step.fields)));
      // '*' marks the record deleted and '_' recalls it when deleted; any other mark leaves the
      // deletion flag as it is.
      if (step.mark == '*') area.markDeleted();
      if (step.mark == '_' && area.deleted()) area.recall();
      writeFields(area, step.fields);
      area.unlock();
      return;
    }
    case SaveStep::Kind::Append: {
      dbf::Area& area = areas.byRole(step.role);
      // The count is taken before the append, matching the "B" prediction of expectSeen.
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
      // With no live record the step notes "C" and writes nothing; no lock is taken.
      if (!detail::seekLive(area, step.key)) {
        note("C");
        return;
      }
      detail::lockFresh(area);
      // Read after lockFresh, so the old value and the sum use the file's value and not a cached
      // one.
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
  // Starting at `from` lets the plan be resumed past steps already made.
  for (size_t i = from; i < plan.steps.size(); ++i)
    runStep(plan.steps[i], areas, [&](const std::string& seen) { note(i, seen); });
}

}  // namespace bjadi::store
