// A writer that died after filling only the first fields of a record it
// appended: the next start completes that record instead of appending a
// second one beside it.
#include <gtest/gtest.h>

#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/work_area.h"
#include "store/stock/consistency_check.h"
#include "store/stock/save_journal.h"
#include "store/stock/save_log.h"
#include "store/stock/journal_text.h"
#include "store/stock/step_runner.h"
#include "store/stock/save_recovery.h"
#include "store/table_files.h"
#include "support/processes.h"

namespace bjadi::test {
namespace {

// The plan: one adjustment-like ledger row of +5 for (G01, A100) and its
// balance, which does not exist yet.
store::SavePlan plan(store::SaveAreas& areas) {
  store::SavePlan p;
  p.document = "STOP STOP20260520";
  store::addTable(p, 'K', areas.ledger);
  store::addTable(p, 'S', areas.stock);
  store::addTable(p, 'M', areas.master);
  p.steps.push_back(store::appendStep('K', 4,
                                      {{"FORM", std::string("STOP")},
                                       {"INVOICE", std::string("STOP20260520")},
                                       {"KODE", std::string("A100")},
                                       {"GUDANG", std::string("G01")},
                                       {"TANGGAL", Date{2026, 5, 20}},
                                       {"MASUK", 5.0}}));
  store::addBalanceSteps(p, {{{"G01", "A100"}, 5.0}});
  return p;
}

TEST(SaveRecovery, ARecordBegunByAKilledWriterIsCompletedNotDoubled) {
  const struct {
    const char* what;
    size_t step;  // the step the writer died in
    char role;
    size_t fieldsWritten;
  } cases[] = {
      {"ledger row with FORM and INVOICE only", 0, 'K', 2},
      {"ledger row blank", 0, 'K', 0},
      {"balance with KODE only", 1, 'S', 1},
  };
  for (const auto& c : cases) {
    StockData data;
    data.addItem("A100", 0);
    data.openWorkAreas();
    dbf::Session& db = store::db();
    store::SaveAreas areas{db, nullptr, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"), {}};
    const store::SavePlan p = plan(areas);
    db.closeAll();

    const pid_t pid = bjadi::testing::startProcess([&] {
      // Runs the steps before `step`, then dies inside it with the record
      // appended and partly filled.
      data.openWorkAreas();
      store::SaveAreas mine{db, nullptr, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"), {}};
      store::SaveJournal journal(data.root());
      journal.begin(store::encodePlan(p, journal.dir()));
      store::runSteps({p.tables, {p.steps.begin(), p.steps.begin() + long(c.step)}, p.document}, mine, 0,
                      [&](size_t i, const std::string& seen) { journal.note(store::stepNote(i, seen)); });
      dbf::Area& area = mine.byRole(c.role);
      journal.note(store::stepNote(c.step, "B " + std::to_string(area.recCount())));
      while (!area.append()) {
      }
      const store::FieldList fields = c.role == 'K' ? p.steps[0].fields
                                                     : store::FieldList{{"KODE", std::string("A100")}};
      store::writeFields(area, {fields.begin(), fields.begin() + long(c.fieldsWritten)});
      return 0;
    });
    ASSERT_GE(pid, 0);
    bjadi::testing::waitProcess(pid);

    ASSERT_FALSE(store::recoverSaves(data.root()).empty()) << c.what;
    int live = 0;
    for (const LedgerRow& row : data.ledger("STOP", "STOP20260520")) live += !row.deleted;
    EXPECT_EQ(live, 1) << c.what;
    EXPECT_EQ(data.balanceRecords("G01", "A100"), 1) << c.what;
    EXPECT_EQ(data.balance("G01", "A100"), 5.0) << c.what;
    EXPECT_EQ(data.itemTotal("A100"), 5.0) << c.what;
    EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{}) << c.what;
  }
}

// A power cut can keep a step's writes and lose its note: the steps are
// finished from what the plan expected them to find, each made once
// whichever of them reached the disk.
TEST(SaveRecovery, StepsWhoseNotesWereLostAreMadeOnce) {
  for (size_t made = 0; made <= 3; ++made) {
    StockData data;
    data.addItem("A100", 0);
    data.openWorkAreas();
    dbf::Session& db = store::db();
    store::SaveAreas areas{db, nullptr, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"), {}};
    store::SavePlan p = plan(areas);
    store::expectSeen(p, areas);
    {
      store::SaveJournal journal(data.root());
      journal.begin(store::encodePlan(p, journal.dir()));
      store::runSteps({p.tables, {p.steps.begin(), p.steps.begin() + long(made)}, p.document}, areas, 0,
                      [](size_t, const std::string&) {});
    }
    db.closeAll();
    ASSERT_FALSE(store::recoverSaves(data.root()).empty()) << made;
    int live = 0;
    for (const LedgerRow& row : data.ledger("STOP", "STOP20260520")) live += !row.deleted;
    EXPECT_EQ(live, 1) << made;
    EXPECT_EQ(data.balanceRecords("G01", "A100"), 1) << made;
    EXPECT_EQ(data.balance("G01", "A100"), 5.0) << made;
    EXPECT_EQ(data.itemTotal("A100"), 5.0) << made;
    EXPECT_EQ(store::checkStockConsistency(data.root()), std::vector<std::string>{}) << made;
  }
}

// A step that adds to a counter of a record found by key (the goods-not-
// loaded register): begun and cut short before or after its write, it is
// finished exactly once.
TEST(SaveRecovery, ACounterStepBegunIsFinishedOnce) {
  for (const bool written : {false, true}) {
    StockData data;
    data.append(data.root(), "EXPED7", {{"INVOICE", std::string("SJ 01")}, {"KODE", std::string("A100")},
                                        {"QUANTITY", 10.0}, {"REALISASI", written ? 7.0 : 3.0}});
    data.openWorkAreas();
    dbf::Session& db = store::db();
    dbf::Area& exped = db.select("EXPED7");
    store::SavePlan p;
    p.document = "KRCB- R1";
    store::SaveAreas areas{db, nullptr, db.select("Kartu"), db.select("Stock"), db.select("MASTBRJ"), {}};
    for (char role : {'K', 'S', 'M'}) store::addTable(p, role, areas.byRole(role));
    store::addTable(p, 'E', exped);
    const std::string key = store::padToField(exped, "INVOICE", "SJ 01") +
                            store::padToField(exped, "KODE", "A100");
    p.steps.push_back(store::addToFieldStep('E', "INVOICE+KODE", key, "REALISASI", 4));
    db.closeAll();
    {
      store::SaveJournal journal(data.root());
      journal.begin(store::encodePlan(p, journal.dir()));
      journal.note(store::stepNote(0, "A 3"));
    }
    ASSERT_FALSE(store::recoverSaves(data.root()).empty());
    dbf::Session s;
    ASSERT_EQ(s.use(store::fileInDir(data.root(), "EXPED7", ".dbf").string(), false, "E"), dbf::Session::OpenStatus::Opened);
    s.current().goTop();
    EXPECT_EQ(s.current().num("REALISASI"), 7.0) << (written ? "written before the kill" : "not yet written");
  }
}

// A journal a later version of the program wrote is left for that program
// to finish, not taken for a plan cut short and emptied.
TEST(SaveRecovery, AJournalOfALaterVersionIsLeftAlone) {
  StockData data;
  {
    store::SaveJournal journal(data.root());
    journal.begin("BJADI SIMPAN 6\nDOKUMEN X%201\nBARU 1\nAKHIR 1\n");
  }
  EXPECT_THROW(store::recoverSaves(data.root()), dbf::Error);
  EXPECT_TRUE(store::saveJournalPending(data.root()));
}

// The journal's log form: which saves it holds, where each begins and
// which are complete; a file that begins with a plan is one save of the
// earlier form, pending whatever it shows.
TEST(SaveLog, TellsTheSavesApartAndWhichAreComplete) {
  const std::string head = store::saveLogHead("B1");
  struct Case {
    std::string text;
    bool logForm;
    std::vector<std::pair<std::string, bool>> saves;  // text, done
  } cases[] = {
      {"", false, {}},
      {"BJADI SIMPAN 4\nDOKUMEN X\nAKHIR 0\n", false, {{"BJADI SIMPAN 4\nDOKUMEN X\nAKHIR 0\n", false}}},
      {head, true, {}},
      {head + "BJADI SIMPAN 4\nA\nSELESAI\nBJADI SIMPAN 4\nB\nLANGKAH 0 C\n",
       true,
       {{"BJADI SIMPAN 4\nA\n", true}, {"BJADI SIMPAN 4\nB\nLANGKAH 0 C\n", false}}},
  };
  for (const Case& c : cases) {
    const store::SaveLog log = store::readSaveLog(c.text);
    EXPECT_EQ(log.logForm, c.logForm) << c.text;
    if (c.logForm) {
      EXPECT_EQ(log.boot, "B1");
    }
    std::vector<std::pair<std::string, bool>> saves;
    for (const auto& save : log.saves) {
      saves.emplace_back(save.text, save.done);
      EXPECT_EQ(c.text.compare(save.at, save.text.size(), save.text), 0) << c.text;
    }
    EXPECT_EQ(saves, c.saves) << c.text;
  }
}

}  // namespace
}  // namespace bjadi::test
