// The delivery evaluation on the demo's notes (see memo_rules_test.cpp):
// the date of every stage each note passed and where it stands.
#include "dispatch/evaluation_output.h"
#include "dispatch/memo_chain.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::dispatch {
namespace {

using base::trim;
using returns::test::DemoCopy;

class Evaluation : public DemoCopy {
 protected:
  // The period always runs from the first to the tenth of December 2026, and only the relation
  // varies.
  EvaluationRequest request(const std::string& relasi = "") {
    EvaluationRequest r;
    r.relasi = relasi;
    r.from = Date{2026, 12, 1};
    r.to = Date{2026, 12, 10};
    return r;
  }
  // Linear search by note number. It returns nullptr when the note is absent, and the pointer is
  // only valid while `rows` lives.
  const EvaluationRow* row(const std::vector<EvaluationRow>& rows, const std::string& note) {
    for (const auto& r : rows)
      if (r.invoice == note) return &r;
    return nullptr;
  }
};

TEST_F(Evaluation, EveryStageDateAndTheStatusItLeaves) {
  ASSERT_TRUE(openMemoTables(' '));
  // A default Date stands for a stage the note never reached. The note date and the admin stage
  // are both 4 December.
  const Date none, sj{2026, 12, 4}, admin{2026, 12, 4}, driver{2026, 12, 5}, back{2026, 12, 6}, pjk{2026, 12, 7};
  const struct {
    const char* note;
    Date admin, driver, back, receivables;
    std::string status;
  } cases[] = {
      {"SJ-0000201", none, none, none, none, "MASIH DI ADM  "},
      {"SJ-0000202", admin, none, none, none, "MASIH DIGUDANG [0000000001]"},
      {"SJ-0000203", admin, driver, none, none, "SEDANG DIKIRIM [0000000001]"},
      {"SJ-0000204", admin, driver, back, none, "TERKIRIM      "},
      {"SJ-0000205", admin, driver, back, pjk, "TERKIRIM      "},
      {"SJ-0000206", admin, none, none, none, "MASIH DIGUDANG [0000000002]"},
  };
  // Each status names the furthest stage reached, with its memo number in brackets while the note
  // is still at the warehouse or on the road.
  const auto rows = evaluationRows(request());
  for (const auto& c : cases) {
    const EvaluationRow* r = row(rows, c.note);
    // Asserting first stops the test before a null row is dereferenced.
    ASSERT_TRUE(r) << c.note;
    EXPECT_EQ(r->tanggal, sj) << c.note;
    EXPECT_EQ(r->admin, c.admin) << c.note;
    EXPECT_EQ(r->driver, c.driver) << c.note;
    EXPECT_EQ(r->back, c.back) << c.note;
    EXPECT_EQ(r->receivables, c.receivables) << c.note;
    EXPECT_EQ(r->status, c.status) << c.note;
  }
  const EvaluationRow* sent = row(rows, "SJ-0000205");
  EXPECT_EQ(sent->sopir, "5001");
  EXPECT_EQ(sent->driverName, "AGUS PRASETYO");
  EXPECT_EQ(sent->age, 1);

  // The text report carries the four dates on the note's line.
  reports::MemorySink sink;
  evaluationReport(request(), rows, sink);
  ASSERT_EQ(sink.pages.size(), 1u);
  // `found` reflects the last report line carrying SJ-0000205, and it needs both the four dates
  // and the status.
  bool found = false;
  for (const auto& l : sink.pages[0])
    if (l.lap.find("SJ-0000205") != std::string::npos)
      found = l.lap.find("04-12-2026 05-12-2026 06-12-2026 07-12-2026") != std::string::npos &&
              l.lap.find("TERKIRIM") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST_F(Evaluation, ARelationFilterKeepsItsDocumentsOfAllThreeForms) {
  ASSERT_TRUE(openMemoTables(' '));
  // Only the two IMG documents belong to RPDIST, and they come back in number order.
  const auto rows = evaluationRows(request("RPDIST"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].invoice, "IMG-0000002");
  EXPECT_EQ(rows[1].invoice, "IMG-0000003");
  // Nothing in the period: no page.
  EvaluationRequest empty = request("NOBODY");
  reports::MemorySink sink;
  evaluationReport(empty, evaluationRows(empty), sink);
  // When no row falls in the period, the report emits no page at all, not even an empty one.
  EXPECT_TRUE(sink.pages.empty());
}

}  // namespace
}  // namespace bjadi::dispatch
