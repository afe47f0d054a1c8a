// The goods-not-loaded register: numbering, re-saving, the form, and the
// check of its counts.
#include "returns/not_loaded.h"
#include "returns/return_tables.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "base/value.h"

namespace bjadi::returns::test {
namespace {

using namespace entry;
using base::trim;

class Register : public DemoCopy {
 protected:
  Line line(const char* sj, const char* kode, double qty) {
    Line l = registerBlankLine(1);
    setAt(l, RSJ, base::pad(sj, 20));
    setAt(l, RKODE, base::pad(kode, 10));
    setAt(l, RQTY, qty);
    setAt(l, RFORM, std::string("JUAL+"));
    return l;
  }
  int records(const std::string& number) {
    return count("EXPED7", [&](dbf::Area& a) { return trim(a.str("NOMOR")) == number; });
  }
};

TEST_F(Register, NewRegistersTakeTheNextFreeNumberAndResavesReuseRecords) {
  ASSERT_TRUE(openRegisterTables());
  returns::Register reg = loadRegister("", kToday);
  reg.lines = {line("SJ-0000101", "BJ0005", 24), line("SJ-0000101", "BJ0006", 12), registerBlankLine(3)};
  EXPECT_EQ(saveRegister(reg), std::optional<std::string>("         2"));
  // Number 3 taken by another way: the next register skips it.
  reg.number = registerNumberText("3");
  EXPECT_EQ(saveRegister(reg), std::optional<std::string>("         3"));
  reg.number.clear();
  EXPECT_EQ(saveRegister(reg), std::optional<std::string>("         4"));

  returns::Register two = loadRegister("2", kToday);
  ASSERT_EQ(two.lines.size(), 3u);
  EXPECT_EQ(trim(textAt(two.lines[1], RKODE)), "BJ0006");
  two.lines.erase(two.lines.begin() + 1);
  EXPECT_TRUE(saveRegister(two));
  store::db().closeAll();
  EXPECT_EQ(records("2"), 1);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(Register, WithoutItsCounterNothingIsNumbered) {
  ASSERT_TRUE(openRegisterTables());
  dbf::Area& setup = store::db().select("SETUP");
  ASSERT_TRUE(setup.seek(base::pad(kRegisterCounter, 10)));
  setup.lockRecord();
  setup.markDeleted();
  setup.unlock();
  returns::Register reg = loadRegister("", kToday);
  reg.lines = {line("SJ-0000101", "BJ0005", 24)};
  EXPECT_FALSE(saveRegister(reg));
}

TEST_F(Register, FormListsTheLinesAndTheCheckFlagsAnOvercount) {
  ASSERT_TRUE(openRegisterTables());
  reports::MemorySink sink;
  registerForm(sink, loadRegister("1", kToday));
  ASSERT_EQ(sink.pages.size(), 1u);
  const auto& page = sink.pages[0];
  EXPECT_EQ(page[2].lap, std::string(49, ' ') + "NOMOR   : " + "         1");
  EXPECT_EQ(page[2].detek, "BHN");
  EXPECT_EQ(page[8].lap.substr(0, 35), "  1 SJ-0000101           BJ0005    ");
  store::db().closeAll();

  dbf::Session s;
  s.use((root() / "EXPED7.dbf").string(), true, "E");
  s.current().goTop();
  s.current().lockRecord();
  s.current().replace("REALISASI", 25.0);
  s.current().unlock();
  s.closeAll();
  const auto p = problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("REALISASI 25, QUANTITY 24"), std::string::npos) << p[0];
}

}  // namespace
}  // namespace bjadi::returns::test
