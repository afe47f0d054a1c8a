#include "store/stock/save_recovery.h"

#include "platform/dbf/dbf.h"
#include "store/stock/journal_text.h"
#include "store/stock/step_recovery.h"
#include "store/stock/step_runner.h"

namespace bjadi::store {
namespace fs = std::filesystem;

namespace {

// The tables of the plan opened shared in a session of its own, with the
// indexes the writer had attached.
struct RecoveryTables {
  dbf::Session session;
  dbf::Area* byRole[4] = {};
  std::vector<std::pair<char, dbf::Area*>> others;

  explicit RecoveryTables(const SavePlan& plan) {
    const std::string roles = "IKSM";
    for (const auto& t : plan.tables) {
      const std::string alias = std::string("SIMPAN_") + t.role;
      if (session.use(t.dbf.string(), false, alias) != dbf::Session::OpenStatus::Opened)
        throw dbf::Error(t.dbf, "dipakai eksklusif di tempat lain; simpanan yang terputus belum dapat diselesaikan");
      dbf::Area& area = session.select(alias);
      for (const auto& ix : t.indexes) {
        const int attached = area.indexCount();
        try {
          area.attachIndex(ix.string());
        } catch (const dbf::Error&) {
          // Attached, but the first entry it moved to is one a writer left
          // stale: what this recovery mends.
          if (area.indexCount() == attached) throw;
        }
      }
      const size_t at = roles.find(t.role);
      if (at != std::string::npos)
        byRole[at] = &area;
      else
        others.emplace_back(t.role, &area);
    }
    // A plan of a single record names no stock table; its table stands in.
    for (size_t i = 1; i < 4; ++i)
      if (!byRole[i] && !others.empty() && plan.tables.size() == 1) byRole[i] = others.front().second;
    for (size_t i = 1; i < 4; ++i)
      if (!byRole[i]) throw dbf::Error(fs::path(kSaveJournalName), "jurnal simpan tanpa tabel " + roles.substr(i, 1));
  }
  SaveAreas areas() { return SaveAreas{session, byRole[0], *byRole[1], *byRole[2], *byRole[3], others}; }
};

}  // namespace

std::vector<std::string> finishLeftOverSave(SaveJournal& journal) {
  const std::string text = journal.contents();
  if (text.empty()) return {};
  const auto state = decodeJournal(text, journal.dir());
  if (!state) {
    if (journalOfLaterVersion(text))
      throw dbf::Error(journal.path(), "ditulis program versi lebih baru; simpanan di dalamnya harus diselesaikan oleh "
                                       "program itu");
    // The plan was cut short: nothing of it was written.
    journal.clear();
    return {};
  }
  std::vector<std::string> report;
  RecoveryTables tables(state->plan);
  SaveAreas areas = tables.areas();
  const SavePlan& plan = state->plan;
  if (!state->seen.empty()) {
    // Written afresh, so that a note the writer cut short is gone.
    std::string text = encodePlan(plan, journal.dir());
    for (const auto& [i, seen] : state->seen) text += stepNote(i, seen) + "\n";
    journal.begin(text);
  }
  // Every step is finished from what it noted it found or, without a note
  // (not begun, or the note was lost with the power), from what the plan
  // expected it to find: each is then made once, whatever of it reached the
  // disk. A plan of an earlier version expects nothing: the steps before
  // the one begun were made, those after it were not begun.
  for (size_t i = 0; i < plan.steps.size(); ++i) {
    const auto noted = state->seen.find(i);
    const std::string& expected = plan.steps[i].expected;
    if (noted != state->seen.end() || !expected.empty()) {
      const std::string& seen = noted != state->seen.end() ? noted->second : expected;
      if (auto problem = finishStep(plan, i, seen, areas)) report.push_back(*problem);
    } else if (!state->begun || i > *state->begun) {
      runStep(plan.steps[i], areas, [&](const std::string& seen) { journal.note(stepNote(i, seen)); });
    }
  }
  journal.complete();
  report.insert(report.begin(), journal.path().string() + ": simpanan dokumen " + state->plan.document +
                                    " yang terputus telah diselesaikan");
  return report;
}

std::vector<std::string> recoverSaves(const fs::path& dir) {
  if (!saveJournalPending(dir)) return {};
  SaveJournal journal(dir);
  return finishLeftOverSave(journal);
}

}  // namespace bjadi::store
