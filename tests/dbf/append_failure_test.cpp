// An append the disk refuses half way (here a file-size limit stands in for
// a full disk) leaves the table byte for byte as it was.
#include <signal.h>
#include <sys/resource.h>

#include "dbf_fixture.h"

namespace bjadi::dbf::test {
namespace {

class AppendFailureTest : public DataDir {};

TEST_F(AppendFailureTest, AFailedAppendLeavesTheFileAsItWas) {
  createTable(dir / "LEDGER.dbf", ledgerFields());
  Area& a = open("LEDGER");
  for (int i = 0; i < 3; ++i) add(a, {{"KODE", "K" + std::to_string(i)}});
  session.closeAll();
  const auto before = bytesOf(dir / "LEDGER.dbf");

  const int code = inChild([&](Session& s) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit {before.size() + 10, before.size() + 10};
    setrlimit(RLIMIT_FSIZE, &limit);
    s.use("LEDGER", false);
    try {
      s.current().append();
    } catch (const Error& e) {
      return std::string(e.what()).find("LEDGER.dbf") != std::string::npos ? 0 : 2;
    }
    return 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(bytesOf(dir / "LEDGER.dbf"), before);
  Area& again = open("LEDGER");
  EXPECT_EQ(again.recCount(), 3u);
  add(again, {{"KODE", "K3"}});
  EXPECT_EQ(again.recCount(), 4u);
}

}  // namespace
}  // namespace bjadi::dbf::test
