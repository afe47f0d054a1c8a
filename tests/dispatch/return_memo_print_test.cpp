// The return memo is approved by its print, and only when the print went
// out: CMEMOKEACC with a sign-in, "Printer Laser" and a private CUPS server
// (tests/print/cups_server.sh).
#include <cstdlib>

#include "base/value.h"
#include "dispatch/dispatch.h"
#include "dispatch/memo_chain.h"
#include "platform/console/headless.h"
#include "platform/console/keys.h"
#include "../print/private_cups.h"
#include "returns_fixture.h"
#include "store/access.h"

namespace bjadi::dispatch {
namespace {

namespace key = console::key;
using returns::test::DemoCopy;
using returns::test::kToday;

class ReturnMemoPrint : public DemoCopy {
 protected:
  static void SetUpTestSuite() {
    DemoCopy::SetUpTestSuite();
    cups_.start("return-memo", false);
  }
  static void TearDownTestSuite() { cups_.stop(); }
  void SetUp() override {
    if (!cups_.why.empty()) GTEST_SKIP() << "no private CUPS server could be started: " << cups_.why;
    DemoCopy::SetUp();
    ::setenv("BJADI_REPORT_DIR", (dir / "reports").c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("BJADI_REPORT_DIR");
    DemoCopy::TearDown();
  }
  bool approved(const std::string& number) {
    bool yes = false;
    eachRow("MEMGDG1", [&](dbf::Area& h) {
      if (base::trim(h.str("NOMOR")) == number) yes = h.logical("APPROVAL");
    });
    return yes;
  }
  static inline testing::PrivateCups cups_;
};

TEST_F(ReturnMemoPrint, ApprovedOnlyWhenThePrintWentOut) {
  // A second return memo, not approved: SJ-0000203 back from its driver.
  ASSERT_TRUE(openMemoTables(' '));
  Memo memo;
  memo.kind = RETURN;
  memo.kdcb = "GDG";
  memo.date = kToday;
  MemoLine line;
  line.invoice = "SJ-0000203";
  memo.lines.push_back(line);
  ASSERT_TRUE(checkNote(memo, 0, memo.lines[0]).ok);
  memo.lines[0].tgKirim = kToday;
  memo.lines[0].terkirim = true;
  const SaveOutcome saved = saveMemo(memo, "2001", kToday);
  ASSERT_TRUE(saved.number) << saved.message;
  ASSERT_EQ(*saved.number, "0000000002");
  store::db().closeAll();

  const struct {
    const char* what;
    std::vector<int> printing;  // after "Laporan Mau Dicetak Ke"
    bool approved;
  } cases[] = {
      {"left the output choice", {key::ESC}, false},
      {"a queue refusing the job", {key::RIGHT, key::RIGHT, key::ENTER, key::UP, key::ENTER, key::ENTER}, false},
      {"printed", {key::RIGHT, key::RIGHT, key::ENTER, key::ENTER, key::ENTER, key::ENTER, key::ENTER}, true},
  };
  for (const auto& c : cases) {
    const size_t jobs = cups_.jobFiles().size();
    console::Headless& keys = console::useHeadless();
    keys.typeText("2001");
    keys.type(key::ENTER);
    keys.typeText("rahasia1");
    keys.type({key::ENTER, key::ENTER});  // the sign-in, then the memo branch code GDG
    keys.typeText("2");
    keys.type(key::ENTER);
    for (int k : c.printing) keys.type(k);
    CMEMOKEACC();  // Esc (the empty script) leaves the box
    store::db().closeAll();
    EXPECT_EQ(approved("0000000002"), c.approved) << c.what;
    EXPECT_EQ(cups_.jobFiles().size() > jobs, c.approved) << c.what;
  }
}

}  // namespace
}  // namespace bjadi::dispatch
