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
  // Starts from registerBlankLine(1) and pads SJ to 20 characters and KODE to 10, as the tables
  // store them. Every line gets form "JUAL+".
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
  reg.lines = {line("SJ-0000101", "BJ0005", 8), line("SJ-0000101", "BJ0006", 4), registerBlankLine(3)};
  // Numbers come back right-aligned in 10 characters. The first new register gets 2 because
  // register 1 already exists.
  EXPECT_EQ(saveRegister(reg), std::optional<std::string>("         2"));
  // Number 3 taken by another way: the next register skips it.
  reg.number = registerNumberText("3");
  EXPECT_EQ(saveRegister(reg), std::optional<std::string>("         3"));
  // With the number cleared the save numbers a new register. The counter's next value, 3, is now
  // taken, so it gets 4.
  reg.number.clear();
  EXPECT_EQ(saveRegister(reg), std::optional<std::string>("         4"));

  returns::Register two = loadRegister("2", kToday);
  ASSERT_EQ(two.lines.size(), 3u);
  EXPECT_EQ(trim(textAt(two.lines[1], RKODE)), "BJ0006");
  // Removes the BJ0006 line. The re-save must then leave register 2 with just one record, not add
  // to its old ones.
  two.lines.erase(two.lines.begin() + 1);
  EXPECT_TRUE(saveRegister(two));
  store::db().closeAll();
  // The two filled lines were stored and the blank third line was not, so one record remains.
  EXPECT_EQ(records("2"), 1);
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(Register, WithoutItsCounterNothingIsNumbered) {
  ASSERT_TRUE(openRegisterTables());
  dbf::Area& setup = store::db().select("SETUP");
  // The counter's SETUP key is kRegisterCounter padded to 10 characters.
  ASSERT_TRUE(setup.seek(base::pad(kRegisterCounter, 10)));
  setup.lockRecord();
  setup.markDeleted();
  setup.unlock();
  returns::Register reg = loadRegister("", kToday);
  reg.lines = {line("SJ-0000101", "BJ0005", 24)};
  // With its counter record deleted, the save yields no number.
  EXPECT_FALSE(saveRegister(reg));
}

// SJ-0000101 shipped 48 of BJ0005; register 1 holds 24 of them, of which
// the branch returns counted 20 back.
TEST_F(Register, NeverBelowWhatCameBackNorAboveWhatWasShipped) {
  {
    dbf::Session s;
    // Sets REALISASI on EXPED7's first record in a separate session, which closes at the end of
    // the block before the program's tables are opened.
    s.use((root() / "EXPED7.dbf").string(), true, "E");
    s.current().goTop();
    s.current().lockRecord();
    s.current().replace("REALISASI", 20.0);
    s.current().unlock();
  }
  ASSERT_TRUE(openRegisterTables());
  // The cases run in order on the same tables, so each sees the saves before it. Case 1 refuses 25
  // + 24 > 48. Cases 2 and 3 refuse 19 and 0 as below the 20 returned. Case 4 raises register 1 to
  // 48. Case 5's single piece then makes 1 + 48 > 48.
  const struct {
    const char* name;
    std::string number;
    std::vector<Line> lines;
    std::string refusal;
  } cases[] = {
      {"new, over what was shipped", "", {line("SJ-0000101", "BJ0005", 25)},
       "Jumlah melebihi kiriman SJ SJ-0000101 kode BJ0005 : 48 (register lain 24)"},
      {"lowered below what came back", "1", {line("SJ-0000101", "BJ0005", 19)},
       "SJ SJ-0000101 kode BJ0005 sudah kembali 20, jumlahnya tidak boleh kurang"},
      {"its line removed", "1", {},
       "SJ SJ-0000101 kode BJ0005 sudah kembali 20, jumlahnya tidak boleh kurang"},
      {"raised within what was shipped", "1", {line("SJ-0000101", "BJ0005", 48)}, ""},
      {"new, once the rest is taken", "", {line("SJ-0000101", "BJ0005", 1)},
       "Jumlah melebihi kiriman SJ SJ-0000101 kode BJ0005 : 48 (register lain 48)"},
  };
  for (const auto& c : cases) {
    const std::string before = snapshot("EXPED7");
    returns::Register reg = loadRegister(c.number, kToday);
    reg.lines = c.lines;
    // Each attempt ends with a blank line numbered after the last filled one.
    reg.lines.push_back(registerBlankLine(int(reg.lines.size()) + 1));
    std::string refusal;
    // A save yields a number exactly when no refusal is expected.
    EXPECT_EQ(saveRegister(reg, &refusal).has_value(), c.refusal.empty()) << c.name;
    EXPECT_EQ(refusal, c.refusal) << c.name;
    if (!c.refusal.empty()) {
      // A refused save must leave EXPED7 unchanged, record for record.
      EXPECT_EQ(snapshot("EXPED7"), before) << c.name;
    }
  }
  store::db().closeAll();
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

TEST_F(Register, FormListsTheLinesAndTheCheckFlagsAnOvercount) {
  ASSERT_TRUE(openRegisterTables());
  reports::MemorySink sink;
  registerForm(sink, loadRegister("1", kToday));
  ASSERT_EQ(sink.pages.size(), 1u);
  const auto& page = sink.pages[0];
  // The header shows NOMOR after 49 spaces, with the number in 10 characters.
  EXPECT_EQ(page[2].lap, std::string(49, ' ') + "NOMOR   : " + "         1");
  EXPECT_EQ(page[2].detek, "BHN");
  // 3-character position, space, 20-character SJ, space, 10-character KODE: 35 characters.
  EXPECT_EQ(page[8].lap.substr(0, 35), "  1 SJ-0000101           BJ0005    ");
  store::db().closeAll();

  dbf::Session s;
  s.use((root() / "EXPED7.dbf").string(), true, "E");
  s.current().goTop();
  s.current().lockRecord();
  // Raises REALISASI to 25, over the 24 the register holds, so the check reports exactly that one
  // problem.
  s.current().replace("REALISASI", 25.0);
  s.current().unlock();
  s.closeAll();
  const auto p = problems();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NE(p[0].find("REALISASI 25, QUANTITY 24"), std::string::npos) << p[0];
}

}  // namespace
}  // namespace bjadi::returns::test
