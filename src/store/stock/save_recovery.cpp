#include "store/stock/save_recovery.h"

#include <algorithm>

#include "platform/dbf/dbf.h"
#include "platform/dbf/index_sync.h"
#include "platform/dbf/power_cut.h"
#include "store/stock/journal_text.h"
#include "store/stock/redo_step.h"
#include "store/stock/save_log.h"
#include "store/stock/step_recovery.h"
#include "store/stock/step_runner.h"

namespace bjadi::store {
namespace fs = std::filesystem;

namespace {

void attachForRecovery(dbf::Area& area, const fs::path& index) {
  const int attached = area.indexCount();
  try {
    area.attachIndex(index.string());
  } catch (const dbf::Error&) {
    // Attached, but the first entry it moved to is one a writer left
    // stale: what this recovery mends.
    if (area.indexCount() == attached) throw;
  }
}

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
      for (const auto& ix : t.indexes) attachForRecovery(area, ix);
      const size_t at = roles.find(t.role);
      if (at != std::string::npos)
        byRole[at] = &area;
      else
        others.emplace_back(t.role, &area);
    }
    // A plan names only the tables its steps write (a single record's plan
    // no stock table at all): one of its tables stands in for the others.
    dbf::Area* standIn = byRole[0] ? byRole[0] : others.empty() ? nullptr : others.front().second;
    for (size_t i = 1; i < 4 && !standIn; ++i) standIn = byRole[i];
    for (size_t i = 1; i < 4; ++i)
      if (!byRole[i]) byRole[i] = standIn;
    for (size_t i = 1; i < 4; ++i)
      if (!byRole[i]) throw dbf::Error(fs::path(kSaveJournalName), "jurnal simpan tanpa tabel " + roles.substr(i, 1));
  }
  SaveAreas areas() { return SaveAreas{session, byRole[0], *byRole[1], *byRole[2], *byRole[3], others}; }
};

}  // namespace

namespace {

// The last save, cut short by a kill (the kernel kept everything it was
// given): finished from the notes of its steps or, without one, from what
// its plan expected, each step made once whatever of it reached the disk.
std::vector<std::string> finishCutShort(SaveJournal& journal, const LoggedSave& save) {
  const auto state = decodeJournal(save.text, journal.dir());
  if (!state) {
    if (journalOfLaterVersion(save.text))
      throw dbf::Error(journal.path(), "ditulis program versi lebih baru; simpanan di dalamnya harus diselesaikan oleh "
                                       "program itu");
    // The plan was cut short: nothing of it was written.
    journal.dropFrom(save.at);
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
    journal.rewriteFrom(save.at, text);
  }
  // A plan of an earlier version expects nothing: the steps before the one
  // begun were made, those after it were not begun.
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
  dbf::emptyIndexLogsWritten();
  journal.complete();
  report.insert(report.begin(), journal.path().string() + ": simpanan dokumen " + state->plan.document +
                                    " yang terputus telah diselesaikan");
  return report;
}

// After a power cut (the log was begun in another boot) any write made
// since the last checkpoint may be lost, in any order: every index of the
// tables the log names is rebuilt in place, then every logged save is made
// again from its plan, in order, each step to the value it leaves.
std::vector<std::string> redoAfterPowerCut(SaveJournal& journal, const SaveLog& log) {
  std::vector<SavePlan> plans;
  for (const LoggedSave& save : log.saves)
    if (auto state = decodeJournal(save.text, journal.dir())) plans.push_back(std::move(state->plan));
  std::vector<std::string> report;
  std::vector<SavePlan::Table> tables;
  for (const SavePlan& plan : plans)
    for (const auto& t : plan.tables)
      if (std::none_of(tables.begin(), tables.end(), [&](const SavePlan::Table& seen) { return seen.dbf == t.dbf; }))
        tables.push_back(t);
  for (const auto& t : tables) {
    dbf::mendTableAfterPowerCut(t.dbf);
    dbf::Session session;
    if (session.use(t.dbf.string(), false, "PULIH") != dbf::Session::OpenStatus::Opened)
      throw dbf::Error(t.dbf, "dipakai eksklusif di tempat lain; simpanan yang terputus belum dapat diselesaikan");
    dbf::Area& area = session.select("PULIH");
    for (const auto& ix : t.indexes) {
      dbf::mendIndexAfterPowerCut(ix);
      attachForRecovery(area, ix);
    }
    area.rebuildIndexesInPlace();
  }
  for (const SavePlan& plan : plans) {
    RecoveryTables opened(plan);
    SaveAreas areas = opened.areas();
    for (size_t i = 0; i < plan.steps.size(); ++i)
      if (auto problem = redoStep(plan, i, areas)) report.push_back(*problem);
  }
  journal.checkpoint();
  report.insert(report.begin(), journal.path().string() + ": " + std::to_string(plans.size()) +
                                    " simpanan sejak sinkronisasi terakhir dibuat ulang setelah listrik padam");
  return report;
}

}  // namespace

std::vector<std::string> finishLeftOverSave(SaveJournal& journal) {
  if (journal.settled()) return {};
  const std::string text = journal.contents();
  if (text.empty()) return {};
  if (journalOfLaterVersion(text))
    throw dbf::Error(journal.path(), "ditulis program versi lebih baru; simpanan di dalamnya harus diselesaikan oleh "
                                     "program itu");
  const SaveLog log = readSaveLog(text);
  if (log.logForm && log.boot != currentBoot()) return redoAfterPowerCut(journal, log);
  if (log.saves.empty() || log.saves.back().done) return {};
  return finishCutShort(journal, log.saves.back());
}

void checkpointSaves(const fs::path& dir) {
  std::error_code ec;
  if (fs::file_size(saveJournalPath(dir), ec) == 0 || ec) return;  // nothing logged (or no journal)
  SaveJournal journal(dir);
  finishLeftOverSave(journal);
  journal.checkpoint();
}

std::vector<std::string> recoverSaves(const fs::path& dir) {
  if (!saveJournalPending(dir)) return {};
  SaveJournal journal(dir);
  return finishLeftOverSave(journal);
}

std::vector<std::string> recoverSavesBeforeOpening(const dbf::Session& session) {
  const auto master = session.find("MASTBRJ", ".dbf");
  return master ? recoverSaves(master->parent_path()) : std::vector<std::string>{};
}

}  // namespace bjadi::store
