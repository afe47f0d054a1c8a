// Combined delivery notes: which note may join a group, the group's save
// slot by slot, two workstations combining the same notes at once, and the
// forms printed from the tables.
#include <algorithm>

#include "base/value.h"
#include "dispatch/combined_forms.h"
#include "dispatch/combined_notes.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "store/stock/combined_check.h"
#include "store/stock/movement_save.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {
namespace {

using base::trim;
using returns::test::DemoCopy;
using returns::test::kToday;

class CombinedNotes : public DemoCopy {
 protected:
  void SetUp() override {
    DemoCopy::SetUp();
    ASSERT_TRUE(openCombinedTables(' '));
  }
  static CombinedGroup group(const std::string& number, std::vector<std::string> notes) {
    CombinedGroup g;
    g.form = "JUAL+";
    g.number = groupNumberText(number);
    g.date = kToday;
    loadGroup(g);
    for (size_t i = 0; i < notes.size(); ++i) g.slots[i] = notes[i];
    return g;
  }
  // The first document in "Invoice" that `which` picks: its form and number.
  static std::pair<std::string, std::string> documentWhere(const std::function<bool(dbf::Area&)>& which) {
    dbf::Area& inv = store::db().select("Invoice");
    for (inv.goTop(); !inv.eof(); inv.skip(1))
      if (which(inv)) return {trim(inv.str("FORM")), trim(inv.str("INVOICE"))};
    return {};
  }
  std::vector<std::string> membersOf(const std::string& number) const {
    std::vector<std::string> out;
    eachRow("GABUNGSJ", [&](dbf::Area& a) {
      if (trim(a.str("NOMOR")) == number) out.push_back(trim(a.str("INVOICE")));
    });
    return out;
  }
};

TEST_F(CombinedNotes, WhichNoteMayJoinAGroup) {
  const auto other = documentWhere([](dbf::Area& a) { return trim(a.str("FORM")) != "JUAL+"; });
  ASSERT_FALSE(other.second.empty());
  const struct {
    const char* name;
    std::string group;
    std::vector<std::string> slots;
    size_t index;
    std::string message;  // empty: accepted
  } cases[] = {
      {"blank slot", "GAB-0009", {"SJ-0000201", ""}, 1, ""},
      {"free note", "GAB-0009", {"SJ-0000201"}, 0, ""},
      {"unknown", "GAB-0009", {"SJ-9999999"}, 0, "nomor sj SJ-9999999 tidak ada"},
      {"another form", "GAB-0009", {other.second}, 0,
       "nomor sj " + other.second + " bukan form JUAL+ (form " + other.first + ")"},
      {"twice in the group", "GAB-0009", {"SJ-0000201", "SJ-0000201"}, 1,
       "nomor sj SJ-0000201 telah diisikan pada urutan ke 1"},
      {"in another group", "GAB-0009", {"SJ-0000202"}, 0, "nomor sj SJ-0000202 sudah digabung dg nomor GAB-0001"},
      {"already in this group", "GAB-0001", {"SJ-0000202"}, 0, ""},
  };
  for (const auto& c : cases) {
    const Verdict v = checkSlot(group(c.group, c.slots), c.index);
    EXPECT_EQ(v.ok, c.message.empty()) << c.name;
    EXPECT_EQ(v.message, c.message) << c.name;
  }
  // A cancelled note.
  dbf::Area& inv = store::db().select("Invoice");
  ASSERT_TRUE(seekDocument("JUAL+", "SJ-0000205"));
  inv.lockRecord();
  inv.replace("BATAL", true);
  inv.unlock();
  EXPECT_EQ(checkSlot(group("GAB-0009", {"SJ-0000205"}), 0).message, "nomor sj SJ-0000205 sudah dibatalkan");
}

TEST_F(CombinedNotes, ASaveReusesTheRecordsSlotBySlot) {
  CombinedGroup g = group("GAB-0001", {});
  ASSERT_TRUE(g.found);
  EXPECT_EQ(std::vector<std::string>(g.slots.begin(), g.slots.begin() + 4),
            (std::vector<std::string>{"SJ-0000202", "SJ-0000203", "SJ-0000204", ""}));
  g.slots[3] = "SJ-0000201";
  g.slots[4] = "SJ-0000205";
  ASSERT_TRUE(saveGroup(g).number);
  // Slot 2 blanked: its record is deleted, the others stay in place.
  g = group("GAB-0001", {});
  g.slots[1].clear();
  ASSERT_TRUE(saveGroup(g).number);
  g = group("GAB-0001", {});
  EXPECT_EQ(std::vector<std::string>(g.slots.begin(), g.slots.begin() + 5),
            (std::vector<std::string>{"SJ-0000202", "SJ-0000204", "SJ-0000201", "SJ-0000205", ""}));
  EXPECT_EQ(membersOf("GAB-0001"), (std::vector<std::string>{"SJ-0000202", "SJ-0000204", "SJ-0000201", "SJ-0000205"}));
  // Saved again as loaded, the deleted record is taken up again.
  ASSERT_TRUE(saveGroup(g).number);
  EXPECT_EQ(count("GABUNGSJ", [](dbf::Area&) { return true; }), 4);

  // Refused, nothing written: an empty new group, a note of another group,
  // a group changed elsewhere since it was loaded.
  const std::string before = snapshot("GABUNGSJ");
  EXPECT_EQ(saveGroup(group("GAB-0009", {})).message, "Gabungan GAB-0009 tidak ada SJ-nya, tidak disimpan");
  EXPECT_EQ(saveGroup(group("GAB-0009", {"SJ-0000206", "SJ-0000204"})).message,
            "nomor sj SJ-0000204 sudah digabung dg nomor GAB-0001");
  CombinedGroup stale = group("GAB-0001", {});
  CombinedGroup fresh = group("GAB-0001", {});
  fresh.slots[4] = "SJ-0000206";
  ASSERT_TRUE(saveGroup(fresh).number);
  const std::string after = snapshot("GABUNGSJ");
  stale.slots[0].clear();
  EXPECT_FALSE(saveGroup(stale).number);
  EXPECT_EQ(snapshot("GABUNGSJ"), after);
  EXPECT_NE(before, after);
  EXPECT_EQ(store::checkCombinedNotes(root()), std::vector<std::string>{});

  // A file that holds a note in two groups: the check names it.
  dbf::Area& table = store::db().select("GABUNGSJ");
  ASSERT_TRUE(table.append());
  store::writeFields(table, {{"FORM", std::string("JUAL+")}, {"NOMOR", std::string("GAB-0003")},
                             {"INVOICE", std::string("SJ-0000206")}, {"TANGGAL", kToday}});
  table.unlock();
  table.flush();
  EXPECT_EQ(store::checkCombinedNotes(root()),
            std::vector<std::string>{"GABUNGSJ: SJ JUAL+ SJ-0000206 ada 2 kali di gabungan: GAB-0001, GAB-0003"});
}

TEST_F(CombinedNotes, TwoDesksCombiningTheSameNotesAtOnce) {
  // Both make group GAB-0002 of SJ-0000201 and SJ-0000206: one saves it,
  // the other is told the notes are taken.
  const auto codes = inParallel(2, [&](int i) {
    if (!openCombinedTables(' ')) return 3;
    CombinedGroup g = group("GAB-0002", {"SJ-0000201", "SJ-0000206"});
    if (!checkSlot(g, 0).ok || !checkSlot(g, 1).ok) return 4;
    meet(i);
    const GroupSaved saved = saveGroup(g);
    if (saved.number) return trim(*saved.number) == "GAB-0002" ? 0 : 5;
    return saved.message == "nomor sj SJ-0000201 sudah digabung dg nomor GAB-0002" ? 1 : 2;
  });
  std::vector<int> sorted = codes;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1}));
  EXPECT_EQ(membersOf("GAB-0002"), (std::vector<std::string>{"SJ-0000201", "SJ-0000206"}));
  EXPECT_EQ(store::checkCombinedNotes(root()), std::vector<std::string>{});
}

TEST_F(CombinedNotes, TheFormsPrintedFromTheTables) {
  // The reprint ends at the first document never printed.
  std::vector<std::string> numbers;
  auto collect = [&](const FormPage& p) {
    for (const auto& l : p.lines)
      if (l.lap.rfind("Nomor     : ", 0) == 0) numbers.push_back(trim(l.lap.substr(12, 20)));
  };
  EXPECT_EQ(reprintRun("JUAL+", "SJ-0000201", "SJ-0000206", collect), 6);
  ASSERT_TRUE(seekDocument("JUAL+", "SJ-0000203"));
  dbf::Area& inv = store::db().select("Invoice");
  inv.lockRecord();
  inv.replace("CETAK", false);
  inv.unlock();
  numbers.clear();
  EXPECT_EQ(reprintRun("JUAL+", "SJ-0000201", "SJ-0000206", collect), 2);
  EXPECT_EQ(numbers, (std::vector<std::string>{"SJ-0000201", "SJ-0000202"}));

  // The proof splits the quantity into boxes, packs and pieces of the item.
  ASSERT_TRUE(seekDocument("JUAL+", "SJ-0000202"));
  const FormPage proof = handoverProof();
  EXPECT_EQ(proof.lines[1].lap, "BUKTI PENYERAHAN BARANG");
  EXPECT_EQ(proof.width, int(proof.lines[9].lap.size()));
  const auto total = std::find_if(proof.lines.begin(), proof.lines.end(),
                                  [](const reports::ReportLine& l) { return l.lap.find("JUMLAH") != std::string::npos; });
  ASSERT_NE(total, proof.lines.end());

  // The recapitulation sums per item and warehouse; the list by note gives
  // a subtotal per note and the grand total.
  CombinedGroup g = group("GAB-0001", {});
  reports::MemorySink recap, bySj;
  groupRecap(g, recap);
  ASSERT_EQ(recap.pages.size(), 1u);
  EXPECT_EQ(recap.pages[0][0].lap, "SJ : SJ-0000202, SJ-0000203, SJ-0000204, ");
  EXPECT_EQ(recap.pages[0].size(), 1u + 3 + 3 + 2);
  // Eleven notes make an "SJ : " text of 137 characters: three lines.
  CombinedGroup wide = g;
  for (int i = 3; i < 11; ++i) wide.slots[size_t(i)] = "SJ-00009" + std::to_string(10 + i);
  reports::MemorySink wideRecap;
  groupRecap(wide, wideRecap);
  ASSERT_EQ(wideRecap.pages.size(), 1u);
  const auto& head = wideRecap.pages[0];
  EXPECT_EQ(head[0].lap.size(), 60u);
  EXPECT_EQ(head[1].lap, "     914, SJ-0000915, SJ-0000916, SJ-0000917, SJ-0000918, SJ-0000");
  EXPECT_EQ(head[2].lap, "     919, SJ-0000920, ");
  EXPECT_EQ(head[3].lap, std::string(72, '='));
  groupBySj(g, 4, bySj);
  ASSERT_EQ(bySj.pages.size(), 3u);
  int subtotals = 0;
  for (const auto& page : bySj.pages)
    for (const auto& l : page) subtotals += l.detek == "Sy";
  EXPECT_EQ(subtotals, 3);
  EXPECT_NE(bySj.pages.back().back().lap.find("TOTAL"), std::string::npos);
  // Nothing was written.
  EXPECT_EQ(problems(), std::vector<std::string>{});
}

}  // namespace
}  // namespace bjadi::dispatch
