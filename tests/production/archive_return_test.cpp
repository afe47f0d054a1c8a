/*
 * Tests returning production archive forms to stock. A form's REAL lines are read from the current
 * archive and from a closed month's copy, turned from three units into pieces, booked as an
 * archive return, and written back as units. `Archive` builds the tables and records, and its
 * `open()` must run before any `Returning` is made, because the `Returning` constructor reads the
 * form and opens the return at once. Saves go through `saveArchiveReturn` with hooks that capture
 * a refusal. Later tests check that a stale or concurrent second save is refused and that stock
 * stays consistent.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/runstate.h"
#include "base/value.h"
#include "production/archive.h"
#include "production/archive_return_rules.h"
#include "production/realisation_list.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/table_files.h"
#include "store/stock/consistency_check.h"
#include "support/processes.h"

using namespace bjadi;
using namespace bjadi::production;
namespace fs = std::filesystem;

namespace {

// This form code matches the FORM value that every REALHIS and REAL record below is written with.
const ArchiveKind kJob{" 20", "(J O B)"};

struct RealLine {
  std::string form, number, position, item;
  double units1, units2, units3;
};

// Branch P's tables and the production archive: form "F001" has two lines
// in the current archive and one in November's closed copy; "F002" is
// listed but has no REAL record anywhere.
struct Archive {
  test::StockData data;
  fs::path closed;
  Archive() {
    data.addOpeningStock("G01", "BJ0001", 10);
    data.addOpeningStock("G01", "BJ0002", 0);
    data.addItem("BJ0003", 0);
    data.addSetupRow("GUDANGG01", "Gudang 1");
    for (const char* t : {"REALHIS", "REAL", "JOB", "JOS", "STOBRJ"}) data.createRootTable(t);
    base::state()._SERVER = "";
    closed = data.root() / "WORK" / "JOS" / "CLOSED" / "202611";  // the month of the form
    fs::create_directories(closed);
    store::createCatalogueTable(closed, *store::findTable("REAL"));
    store::createCatalogueTable(closed, *store::findTable("JOB"));
    // Three REALHIS rows list F001 with positions 1 to 3. F002 gets one row and no REAL record,
    // which makes it listed but empty.
    for (const char* pos : {"  1", "  2", "  3"})
      data.append(data.root(), "REALHIS", {{"FORM", std::string(" 20")}, {"NO_FORM", std::string("F001")},
                                           {"NO_URUT", std::string(pos)}, {"NO_JOB", std::string("J01")},
                                           {"TGL_FORM", Date{2026, 11, 20}}});
    data.append(data.root(), "REALHIS", {{"FORM", std::string(" 20")}, {"NO_FORM", std::string("F002")},
                                         {"NO_URUT", std::string("  1")}});
    addReal(data.root(), {" 20", "F001", "  1", "BJ0001", 2, 3, 5});  // (2 x 10 + 3) x 12 + 5 = 281 pieces
    addReal(data.root(), {" 20", "F001", "  2", "BJ0002", 0, 0, 7});
    addReal(closed, {" 20", "F001", "  3", "BJ0003", 1, 0, 0});  // no factors: 1 piece
    // Only BJ0001 gets conversion factors, 10 and 12. These produce its 281 pieces and later the
    // 2/0/10 split; the other items have none.
    data.append(data.root(), "STOBRJ", {{"KODE", std::string("BJ0001")}, {"NO_JOB", std::string("9999999999")},
                                        {"KONV1_2", 10.0}, {"KONV2_3", 12.0}});
  }
  void addReal(const fs::path& dir, const RealLine& r) {
    data.append(dir, "REAL", {{"FORM", r.form}, {"NO_FORM", r.number}, {"NO_URUT", r.position}, {"KODE", r.item},
                              {"JUMLAH1", r.units1}, {"JUMLAH2", r.units2}, {"JUMLAH3", r.units3},
                              {"BAGIAN", std::string("PACKING")}});
  }
  // A fatal assertion inside this helper only returns from the helper, so a failure to open is
  // reported but the calling test carries on.
  void open() {
    data.openWorkAreas();
    ASSERT_TRUE(openArchiveTables());
  }
  double stock(const std::string& kode) const { return data.balance("G01", kode).value_or(0); }
  // REAL, REAL1, REAL2 and KDBRG of the archive record of `position`.
  std::string written(const fs::path& dir, const std::string& position) const {
    // Reads REAL in `dir` directly and scans records in order for the first whose NO_URUT equals
    // the padded `position`. The numbers are truncated to int, and "absent" means no record
    // matched.
    dbf::Session s;
    s.use((dir / "REAL").string(), false, "r");
    dbf::Area& a = s.current();
    for (uint32_t n = 1; n <= a.recCount(); ++n) {
      a.go(n);
      if (a.str("NO_URUT") == position)
        return base::trim(a.str("KDBRG")) + " " + std::to_string(int(a.num("REAL"))) + "/" +
               std::to_string(int(a.num("REAL1"))) + "/" + std::to_string(int(a.num("REAL2")));
    }
    return "absent";
  }
};

struct Returning {
  ArchiveForm form;
  entry::DocumentNumber docNumber;
  std::string refusal;
  // The constructor reads the form and opens the return, so the archive tables must already be
  // open when a Returning is made.
  explicit Returning(const std::string& number) {
    form = readArchiveForm(kJob, number);
    openArchiveReturn(number, docNumber);
  }
  std::optional<std::string> save(const std::string& number = "F001") {
    store::MovementSaveHooks hooks;
    // A refused save records its reason here, and the tests print it when a save unexpectedly
    // returns nothing.
    hooks.refuse = [this](const std::string& why) { refusal = why; };
    // Passes back the document number that openArchiveReturn filled in. It yields the form number
    // on success and nothing when refused.
    return saveArchiveReturn(number, Date{2026, 12, 10}, form, "6001", docNumber, hooks);
  }
  void into(const std::string& warehouse) {
    // Puts every line in one warehouse before saving.
    for (NoteLine& l : form.lines) l.warehouse = warehouse;
  }
};

}  // namespace

TEST(ArchiveReturn, PiecesAndUnitsConvertBothWays) {
  struct Case {
    double u1, u2, u3, k12, k23, pieces;
  } cases[] = {
      {2, 3, 5, 10, 12, 281},  // the factors differ: the split must undo the product in its order
      {0, 0, 7, 0, 0, 7},      // no factors count as 1
      {1, 0, 0, 6, 1, 6},
      {3, 1, 0, 4, 5, 65},
  };
  // Pieces are (units1 x k12 + units2) x k23 + units3, e.g. (3 x 4 + 1) x 5 + 0 = 65. The split
  // divides by k23 first and then by k12, so 281 with 12 and 10 gives 23 rest 5, then 2 rest 3.
  for (const Case& c : cases) {
    EXPECT_EQ(piecesOf(c.u1, c.u2, c.u3, c.k12, c.k23), c.pieces);
    const Units u = unitsOf(c.pieces, c.k12, c.k23);
    // When both factors are at most 1, the split among the three units is not compared; only the
    // round trip back to pieces is checked.
    if (c.k12 > 1 || c.k23 > 1) {
      EXPECT_EQ(u.units1, c.u1) << c.pieces;
      EXPECT_EQ(u.units2, c.u2) << c.pieces;
      EXPECT_EQ(u.units3, c.u3) << c.pieces;
    }
    EXPECT_EQ(piecesOf(u.units1, u.units2, u.units3, c.k12, c.k23), c.pieces);
  }
}

TEST(ArchiveReturn, AFormIsReadBookedReplayedAndWrittenBack) {
  Archive a;
  a.open();
  {
    // F999 has no REALHIS row and so is not listed; F002 is listed but has no REAL lines.
    Returning unknown("F999");
    EXPECT_FALSE(unknown.form.listed);
    Returning noRecords("F002");
    EXPECT_TRUE(noRecords.form.listed);
    EXPECT_TRUE(noRecords.form.lines.empty());
  }
  {
    Returning r("F001");
    ASSERT_EQ(r.form.lines.size(), 3u);
    // Quantities come from the REAL units: 281 from 2/3/5 with factors 10 and 12, and 7 and 1 from
    // the items without factors.
    EXPECT_EQ(r.form.lines[0].quantity, 281);
    EXPECT_EQ(r.form.lines[0].remark, base::pad("PACKING", 20));
    EXPECT_EQ(r.form.lines[1].quantity, 7);
    EXPECT_TRUE(r.form.sources[2].closedMonth);  // found in November's copy
    EXPECT_EQ(r.form.lines[2].quantity, 1);
    EXPECT_FALSE(r.form.lines[0].realised);
    r.into("G01");
    r.form.lines[0].quantity = 250;
    r.form.lines[1].quantity = 0;  // not returned: no row
    EXPECT_EQ(r.save(), "F001") << r.refusal;
  }
  a.data.closeWorkAreas();
  // 260 is the opening 10 plus the 250 returned. BJ0003 gains the single piece from the closed
  // copy's line, so two ledger rows sit under one header.
  EXPECT_EQ(a.stock("BJ0001"), 260);
  EXPECT_EQ(a.stock("BJ0002"), 0);
  EXPECT_EQ(a.stock("BJ0003"), 1);
  EXPECT_EQ(a.data.ledger(kArchiveReturnForm, "F001").size(), 2u);
  EXPECT_EQ(a.data.headerRecords(kArchiveReturnForm, "F001"), 1);
  EXPECT_EQ(a.written(a.data.root(), "  1"), "BJ0001 2/0/10");  // 250 = (2 x 10 + 0) x 12 + 10
  EXPECT_EQ(a.written(a.data.root(), "  2"), "BJ0002 0/0/0");
  EXPECT_EQ(a.written(a.closed, "  3"), "BJ0003 1/0/0");
  EXPECT_EQ(store::checkStockConsistency(a.data.root()), std::vector<std::string>{});

  // Opened again: the lines show what was booked; a correction replays.
  a.open();
  {
    // Reopening shows booked lines as realised, with their booked quantity and the warehouse
    // padded to field width. The unbooked line proposes its archive quantity again.
    Returning r("F001");
    EXPECT_TRUE(r.form.lines[0].realised);
    EXPECT_EQ(r.form.lines[0].quantity, 250);
    EXPECT_EQ(r.form.lines[0].warehouse, "G01 ");
    EXPECT_FALSE(r.form.lines[1].realised);
    EXPECT_EQ(r.form.lines[1].quantity, 7);  // proposed again
    r.form.lines[1].quantity = 0;
    r.form.lines[0].quantity = 281;
    r.form.lines[2].quantity = 0;  // taken back: its row goes, its piece too
    EXPECT_EQ(r.save(), "F001") << r.refusal;
  }
  a.data.closeWorkAreas();
  // The correction replaces the earlier booking instead of adding to it: 10 + 281 = 291. BJ0003 is
  // back to 0 after its line went to zero.
  EXPECT_EQ(a.stock("BJ0001"), 291);
  EXPECT_EQ(a.stock("BJ0003"), 0);
  EXPECT_EQ(a.data.headerRecords(kArchiveReturnForm, "F001"), 1);
  // Writing back 281 restores the original 2/3/5 split, and the closed copy's line is zeroed.
  EXPECT_EQ(a.written(a.data.root(), "  1"), "BJ0001 2/3/5");
  EXPECT_EQ(a.written(a.closed, "  3"), "BJ0003 0/0/0");
  EXPECT_EQ(store::checkStockConsistency(a.data.root()), std::vector<std::string>{});
}

TEST(ArchiveReturn, AFormSavedMeanwhileElsewhereIsRefused) {
  Archive a;
  a.open();
  // Both copies read the form before either saves, so the second holds a stale view and must be
  // refused once the first has booked.
  Returning first("F001"), second("F001");
  first.into("G01");
  second.into("G01");
  EXPECT_TRUE(first.save());
  EXPECT_EQ(second.save(), std::nullopt);
  a.data.closeWorkAreas();
  // Only the first save counts: 10 plus 281 from the proposed quantities.
  EXPECT_EQ(a.stock("BJ0001"), 291);
  EXPECT_EQ(a.data.headerRecords(kArchiveReturnForm, "F001"), 1);
}

TEST(ArchiveReturn, TwoWorkstationsReturningOneFormBookItOnce) {
  Archive a;
  const fs::path go = a.data.root() / "go";
  // Each workstation runs in its own process and opens the archive and reads the form. It then
  // signals ready with a file and waits for the go file, so both saves start from the same state.
  auto workstation = [&](int id) {
    return bjadi::testing::startProcess([&, id] {
      a.open();
      Returning r("F001");
      r.into("G01");
      std::ofstream(a.data.root() / ("ready" + std::to_string(id)));
      while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return r.save() ? 0 : 1;
    });
  };
  const pid_t p1 = workstation(1), p2 = workstation(2);
  for (const char* ready : {"ready1", "ready2"})
    while (!fs::exists(a.data.root() / ready)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Creating the go file releases both waiting processes at about the same time.
  std::ofstream(go).flush();
  const int r1 = bjadi::testing::waitProcess(p1), r2 = bjadi::testing::waitProcess(p2);
  // Exactly one process must exit with 1, meaning its save was refused.
  EXPECT_EQ(r1 + r2, 1) << r1 << " " << r2;
  EXPECT_EQ(a.stock("BJ0001"), 291);
  EXPECT_EQ(a.stock("BJ0002"), 7);
  // The one booking holds all three proposed lines: 281, 7 and 1 pieces.
  EXPECT_EQ(a.data.ledger(kArchiveReturnForm, "F001").size(), 3u);
  EXPECT_EQ(a.data.headerRecords(kArchiveReturnForm, "F001"), 1);
  EXPECT_EQ(store::checkStockConsistency(a.data.root()), std::vector<std::string>{});
}

TEST(ArchiveReturn, TheRealisationListShowsEveryLine) {
  Archive a;
  a.open();
  Returning r("F001");
  r.into("G01");
  // The list is built from the form lines while the work areas are still open.
  const auto pages = realisationListPages("NPB  ", "F001", Date{2026, 12, 10}, r.form.lines);
  a.data.closeWorkAreas();
  ASSERT_EQ(pages.size(), 1u);
  const auto& p = pages[0];
  ASSERT_EQ(p.size(), 9u);  // five title rows, three lines, the closing rule
  EXPECT_EQ(p[0], "NPB : F001");
  EXPECT_EQ(p[2], std::string(kRealisationListWidth, '='));
  EXPECT_EQ(p[3].size(), size_t(kRealisationListWidth));
  // Line rows begin with the position and item code in fixed columns, and the warehouse and the
  // 281 pieces appear further along.
  EXPECT_EQ(p[5].substr(0, 14), "  1 BJ0001    ");
  EXPECT_NE(p[5].find("BJ0001     BARANG"), std::string::npos) << p[5];
  EXPECT_NE(p[5].find("G01      281"), std::string::npos) << p[5];
  EXPECT_EQ(p[8], p[2]);
}
