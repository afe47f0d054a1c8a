// The tracking lists on the demo's notes (see memo_rules_test.cpp; besides
// them SJ-0000101 and SJ-0000207 of 10-12-2026 with an open receivable and
// on no memo): what each lists, what not, and over which dates.
#include <fstream>
#include <sstream>

#include "base/value.h"
#include "dispatch/memo_chain.h"
#include "dispatch/tracking_output.h"
#include "returns_fixture.h"
#include "store/access.h"
#include "store/run_command.h"
#include "store/stock/movement_save.h"
#include "store/stock/work_area.h"

namespace bjadi::dispatch {
namespace {

using returns::test::DemoCopy;
using returns::test::kToday;

// Joins every line of every page, with a newline after each, so one substring search covers all
// pages.
std::string text(const std::vector<reports::ReportPage>& pages) {
  std::string t;
  for (const auto& p : pages)
    for (const auto& l : p) t += l.lap + "\n";
  return t;
}

class TrackingLists : public DemoCopy {
 protected:
  // Every test opens the memo tables before it touches the notes.
  void SetUp() override {
    DemoCopy::SetUp();
    ASSERT_TRUE(openMemoTables(' '));
  }
  // Changes fields of the note's header.
  void setNote(const std::string& note, const store::FieldList& fields) {
    // Finds the live note through the INVOICE order, with the key padded to the field's width,
    // then locks it before writing.
    dbf::Area& inv = store::db().select("Invoice");
    store::UseOrder o(inv, "INVOICE");
    ASSERT_TRUE(store::seekLive(inv, store::padToField(inv, "INVOICE", note))) << note;
    store::lockFresh(inv);
    store::writeFields(inv, fields);
    inv.unlock();
  }
  // Appends a PIUTANG row (PIUT+, debit 1000) for the note, giving it an open receivable. The
  // unlock releases the appended record.
  void openReceivable(const std::string& note) {
    dbf::Area& p = store::db().select("PIUTANG");
    ASSERT_TRUE(p.append());
    store::writeFields(p, {{"FORM", std::string("PIUT+")}, {"NOTA", note}, {"DEBET", 1000.0}});
    p.unlock();
  }
};

TEST_F(TrackingLists, NotesNotYetReturnedFromAugust2020WithoutADriverFirst) {
  // SJ-0000205 gets no receivable, which keeps it off the list below.
  for (const char* n : {"SJ-0000201", "SJ-0000202", "SJ-0000203", "SJ-0000204", "SJ-0000206"}) openReceivable(n);
  // The request starts on 1-7-2020, yet SJ-0000201 of 31-7-2020 is dropped while SJ-0000202 of
  // 1-8-2020 stays. The list never reaches before August 2020, whatever the request says.
  setNote("SJ-0000201", {{"TANGGAL", Date{2020, 7, 31}}});
  setNote("SJ-0000202", {{"TANGGAL", Date{2020, 8, 1}}});
  setNote("SJ-0000206", {{"BATAL", true}});
  PendingRequest r;
  r.from = Date{2020, 7, 1};
  r.to = kToday;
  // 201 is too old, 204 and 205 are back, 205 has no open receivable, 206 is cancelled.
  const struct {
    const char* number;
    const char* status;
    const char* driverKey;
  } expected[] = {{"SJ-0000202", "MASIH DIGUDANG", ""},
                  {"SJ-0000101", "Belum di Memo", ""},
                  {"SJ-0000207", "Belum di Memo", ""},
                  {"SJ-0000203", "AGUS PRASETYO", "5001inv"}};
  const auto notes = pendingNotes(r);
  ASSERT_EQ(notes.size(), std::size(expected));
  for (size_t i = 0; i < notes.size(); ++i) {
    EXPECT_EQ(notes[i].number, expected[i].number) << i;
    EXPECT_EQ(notes[i].status, expected[i].status) << i;
    EXPECT_EQ(notes[i].driverKey, expected[i].driverKey) << i;
  }
  // The relation comes back padded to 10 characters.
  EXPECT_EQ(notes[3].relation.substr(0, 10), "R001      ");

  // The period and the relation filter narrow it; nothing listed prints no page.
  r.from = r.to = Date{2020, 8, 1};
  ASSERT_EQ(pendingNotes(r).size(), 1u);
  r.relasi = "R002";
  EXPECT_TRUE(pendingNotes(r).empty());
  reports::MemorySink none;
  pendingReport({}, 55, none);
  EXPECT_TRUE(none.pages.empty());

  // Two lines to a page: each page ends with the running box total.
  reports::MemorySink sink;
  pendingReport(notes, 2, sink);
  ASSERT_EQ(sink.pages.size(), 2u);
  EXPECT_NE(sink.pages[0].back().lap.find("JUMLAH :  "), std::string::npos);
  EXPECT_NE(text(sink.pages).find("   4 SJ-0000203"), std::string::npos) << text(sink.pages);
}

TEST_F(TrackingLists, GoodsOnAdminMemosNotYetWithADriver) {
  const struct {
    const char* kdcb;
    const char* relasi;
    std::vector<std::string> notes;
  } cases[] = {{"GDG", "", {"SJ-0000202", "SJ-0000206"}},
               {"", "R0", {"SJ-0000202", "SJ-0000206"}},
               {"XYZ", "", {}},
               {"GDG", "R002", {}}};
  // A relation of "R0" lists the R001 notes, so the relation filter matches on a prefix. An empty
  // branch code does not filter.
  for (const auto& c : cases) {
    UnsentRequest r{c.kdcb, c.relasi, 55};
    std::vector<std::string> got;
    for (const auto& n : unsentNotes(r)) got.push_back(n.number);
    EXPECT_EQ(got, c.notes) << c.kdcb << "/" << c.relasi;
  }
  UnsentRequest r{"GDG", "", 55};
  const auto notes = unsentNotes(r);
  const auto goods = unsentGoods(notes);
  ASSERT_EQ(goods.size(), 2u);
  EXPECT_EQ(goods[0].kode, "BJ0022");
  // The first item is BJ0022, with a value of 72 pieces at 3000.
  EXPECT_DOUBLE_EQ(goods[0].value, 72 * 3000.0);
  reports::MemorySink byItem, byNote;
  unsentGoodsReport(r, goods, byItem);
  unsentNotesReport(r, notes, byNote);
  EXPECT_NE(text(byItem.pages).find("JUMLAH :"), std::string::npos);
  EXPECT_NE(text(byItem.pages).find("720,000.00"), std::string::npos) << text(byItem.pages);
  EXPECT_NE(text(byNote.pages).find("Nomor SJ-0000206 Relasi : R001"), std::string::npos) << text(byNote.pages);

  // Nothing to list: no page of goods, one page of notes with zero totals.
  reports::MemorySink noGoods, noNotes;
  // With no goods the item report prints nothing, but the note report still prints one page with
  // its totals.
  unsentGoodsReport(r, {}, noGoods);
  unsentNotesReport(r, {}, noNotes);
  EXPECT_TRUE(noGoods.pages.empty());
  ASSERT_EQ(noNotes.pages.size(), 1u);
  EXPECT_NE(noNotes.pages[0].back().lap.find("TOTAL"), std::string::npos);
}

TEST_F(TrackingLists, DeliveredNotesTheirGoodsAndADriversReceipts) {
  const Date delivered{2026, 12, 5}, back{2026, 12, 6};
  // The notes delivered on a date (from their admin memo lines).
  const struct {
    Date from, to;
    const char* relasi;
    size_t count;
  } deliveries[] = {{delivered, delivered, "", 2}, {back, kToday, "", 0}, {delivered, kToday, "R002", 0}};
  // Two notes were delivered on 5-12. Nothing falls from 6-12 to today, and relation R002 has
  // nothing.
  for (const auto& c : deliveries)
    EXPECT_EQ(deliveredNotes({c.relasi, c.from, c.to, 55}).size(), c.count) << c.from.dtos() << c.relasi;
  const auto notes = deliveredNotes({"", delivered, delivered, 55});
  EXPECT_EQ(notes[0].number, "SJ-0000204");
  EXPECT_EQ(notes[0].name, "TOKO MAJU JAYA");
  EXPECT_EQ(notes[0].delivered, delivered);

  // The goods of the notes on return memos of the period, split into boxes.
  const struct {
    const char* kdcb;
    Date from, to;
    size_t count;
  } returns[] = {{"GDG", back, back, 2}, {"", delivered, kToday, 2}, {"GDG", Date{2026, 12, 7}, kToday, 0},
                 {"XYZ", back, back, 0}};
  // The GDG return memo of 6-12 yields two items. A period starting on 7-12, or branch XYZ, yields
  // none.
  for (const auto& c : returns)
    EXPECT_EQ(returnedGoods({c.kdcb, c.from, c.to, 55}).size(), c.count) << c.kdcb << c.from.dtos();
  const auto goods = returnedGoods({"GDG", back, back, 55});
  EXPECT_EQ(goods[0].kode, "BJ0024");
  // The packs term is multiplied by zero, so only boxes of 24 and loose pieces add up to the 120
  // pieces.
  EXPECT_EQ(goods[0].boxes * 24 + goods[0].packs * 0 + goods[0].pieces, 120);

  // A driver's notes planned in the period.
  const struct {
    const char* driver;
    Date from, to;
    size_t count;
  } receipts[] = {{"5001", Date{2026, 12, 1}, kToday, 2}, {"5002", Date{2026, 12, 1}, kToday, 0},
                  {"5001", back, kToday, 0}};
  // Driver 5001's two notes are planned for 5-12, so a period starting on 6-12 finds none.
  for (const auto& c : receipts)
    EXPECT_EQ(receiptLines({c.driver, c.from, c.to, 50}).size(), c.count) << c.driver << c.from.dtos();
  ReceiptRequest rr{"5001", Date{2026, 12, 1}, kToday, 50};
  reports::MemorySink sink;
  receiptReport(rr, receiptLines(rr), sink);
  ASSERT_EQ(sink.pages.size(), 1u);
  size_t at = std::string::npos;
  for (const auto& l : sink.pages[0])
    if (l.lap.find("SJ-0000204") != std::string::npos) at = l.lap.find("TERKIRIM");
  EXPECT_EQ(at, 220u);  // one column for the status, whatever the weekday
  EXPECT_NE(text(sink.pages).find("DRIVER  : 5001-AGUS PRASETYO"), std::string::npos);
  reports::MemorySink empty;
  // A driver with no lines still gets one page.
  receiptReport({"5002", rr.from, rr.to, 50}, {}, empty);
  EXPECT_EQ(empty.pages.size(), 1u);
}

TEST_F(TrackingLists, TheAdminToolWritesEachListForTheDemoDefaults) {
  // Closes the tables so that this process holds none open while the separate admin tool reads the
  // copy.
  store::db().closeAll();
  // BJADI_TODAY fixes the tool's today at 10-12-2026, so its default periods match kToday.
  const std::string admin = "cd " + testing::quoted(dir) + " && BJADI_TODAY=2026-12-10 " +
                            std::filesystem::absolute(testing::buildProgram("bjadi-admin")).string();
  const struct {
    const char* name;
    const char* options;
    const char* shows;
  } lists[] = {{"sisamemo", "", "SJ-0000207"},     {"sisasj", " --kdcb GDG", "Nomor SJ-0000206"},
               {"sisabrg", " --kdcb GDG", "BJ0026"}, {"memokirim", "", "SJ-0000205"},
               {"brgkirim", "", "BJ0025"},          {"lttsj", " --driver 5001", "SJ-0000205"},
               {"sisamemo", " --relasi R002", ""}};
  for (const auto& l : lists) {
    const std::filesystem::path out = dir / (std::string(l.name) + ".txt");
    // The old output is removed first, so a file left from an earlier run cannot pass the check.
    std::filesystem::remove(out);
    auto r = testing::runCommand(admin + " report " + l.name + " data" + l.options + " --out " + testing::quoted(out));
    ASSERT_EQ(r.exitCode, 0) << l.name << ": " << r.output;
    std::ifstream in(out, std::ios::binary);
    std::stringstream t;
    t << in.rdbuf();
    // An empty expectation means the list must name no note at all; here that is relation R002.
    if (*l.shows) EXPECT_NE(t.str().find(l.shows), std::string::npos) << l.name << ":\n" << t.str();
    else EXPECT_EQ(t.str().find("SJ-"), std::string::npos) << l.name << ":\n" << t.str();
  }
  // lttsj without --driver fails, and its output names the missing option.
  auto r = testing::runCommand(admin + " report lttsj data --out " + testing::quoted(dir / "x.txt"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--driver"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace bjadi::dispatch
