// The realisation variance (HP3, HP4, HP5): note lines from the production
// archive and from a private MariaDB server paired with their "PROD+" rows
// of branch P in real tables; bjadi-admin report hp3 read back from its
// text file and its workbook, and with the server down.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/dates.h"
#include "output/text_copy.h"
#include "platform/sheet/sheet_reader.h"
#include "support/private_mariadb.h"
#include "production/production.h"
#include "production/realisation_variance.h"
#include "shell/connfile.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/run_command.h"
#include "transfer_fixture.h"

using namespace bjadi;
using namespace bjadi::production;
namespace fs = std::filesystem;

namespace {

// Turns a literal into std::string so each text value in the row initialisers below is a
// std::string rather than a const char*.
std::string S(const char* s) { return s; }

// Branch P's ledger, the item master and the production archive, all in one
// data directory.
struct Production {
  test::StockData data;
  // Worked through the fixture: C001's archive line of 10 boxes at 4 x 3 is 120 pieces, of which
  // 100 are received. C002's 48 pieces are received as 60 under EX01. L2's EX01 line has no
  // receipt at all.
  Production() {
    for (const char* t : {"STOCKKP", "REALHIS", "REAL", "STOBRJ", "GOLONG"}) data.createRootTable(t);
    item("C001", "BISKUIT C", 12, 1000);
    item("C002", "WAFER C", 24, 500);
    item("EX01", "KUKIS EX", 6, 2000);
    item("A6201", "KRAKER A62", 10, 100);
    item("BJ01", "BUKAN BARANG JADI", 1, 1);
    conversion("C001", 4, 3);  // 12 pieces a box
    // kind, note, position, code, job, form date, boxes/packs/pieces
    archive("LHP", "L1", 1, "C001", "J1", {2026, 3, 2}, 10, 0, 0);  // 120 pieces
    archive("LHP", "L1", 2, "C002", "J1", {2026, 3, 2}, 0, 0, 48);  // no factors: 48 pieces
    archive("LHP", "L2", 1, "EX01", "J2", {2026, 3, 5}, 0, 5, 1);   // 5 x 1 + 1
    archive("LHP", "L3", 1, "BJ01", "J3", {2026, 3, 5}, 0, 0, 9);   // not a finished good
    // Dated April, so the March requests leave it out.
    archive("LHP", "L4", 1, "C001", "J4", {2026, 4, 1}, 1, 0, 0);   // after the period
    archive("LHPN", "N1", 1, "C001", "", {2026, 3, 3}, 0, 0, 30);
    // Receipts pair with archive lines by note and position, both written with the same "%3d"
    // format. L1 position 1 is realised on 04-03-2026 with 100 of its 120.
    receipt("L1", 1, "C001", {2026, 3, 4}, 100);
    receipt("L1", 2, "EX01", {2026, 3, 6}, 60);  // received under another code
    receipt("N1", 1, "C001", {2026, 3, 4}, 30);
    // Only the database tests use this receipt. It realises 20 of note HPC1's 24.
    receipt("HPC1", 1, "C001", {2025, 3, 12}, 20);  // the database's note below
  }
  // HARGA4 values the detail report, so C001's 120 pieces show as 120,000.00. DOS converts pieces
  // to boxes when an item has no archive conversion, e.g. C002's 48 / 24 = 2.00.
  void item(const char* kode, const char* nama, double dos, double harga4) {
    data.append(data.root(), "MASTBRJ",
                {{"KODE", S(kode)}, {"NAMA", S(nama)}, {"SATUAN", S("PCS")}, {"DOS", dos}, {"HARGA4", harga4}});
  }
  // KONV1_2 times KONV2_3 gives pieces per box: C001 gets 4 x 3 = 12.
  void conversion(const char* kode, double k12, double k23) {
    data.append(data.root(), "STOBRJ",
                {{"KODE", S(kode)}, {"NO_JOB", S("9999999999")}, {"KONV1_2", k12}, {"KONV2_3", k23}});
  }
  // Writes the header row to REALHIS and the quantities to REAL, keyed by FORM, NO_FORM and
  // NO_URUT. Position 1 is written as "  1", right-aligned in three characters.
  void archive(const char* kind, const char* note, int pos, const char* kode, const char* job, const Date& d, double j1,
               double j2, double j3) {
    // Eight bytes hold any "%3d" result an int position gives here.
    char urut[8];
    std::snprintf(urut, sizeof urut, "%3d", pos);
    data.append(data.root(), "REALHIS",
                {{"FORM", S(kind)}, {"NO_FORM", S(note)}, {"TGL_FORM", d}, {"NO_URUT", S(urut)}, {"KODE", S(kode)},
                 {"NO_JOB", S(job)}});
    data.append(data.root(), "REAL",
                {{"FORM", S(kind)}, {"NO_FORM", S(note)}, {"NO_URUT", S(urut)}, {"KODE", S(kode)}, {"JUMLAH1", j1},
                 {"JUMLAH2", j2}, {"JUMLAH3", j3}});
  }
  // Each receipt is a "PROD+" ledger row of branch P. INVOICE carries the note, URUTAN the
  // position in the same format as the archive, and MASUK the realised pieces.
  void receipt(const char* note, int pos, const char* kode, const Date& d, double masuk) {
    char urut[8];
    std::snprintf(urut, sizeof urut, "%3d", pos);
    data.append(data.root(), "STOCKKP",
                {{"FORM", S("PROD+")}, {"INVOICE", S(note)}, {"URUTAN", S(urut)}, {"KODE", S(kode)},
                 {"GUDANG", S("GD01")}, {"TANGGAL", d}, {"MASUK", masuk}, {"OP", S("P+")}});
  }
  // Closes whatever an earlier step left open and reopens from the fixture's root. true opens the
  // archive's tables; false, used by the database tests, opens the rest only.
  void open(bool archive) {
    store::db().closeAll();
    store::db().setSearchPath({data.root()});
    ASSERT_TRUE(openVarianceTables(archive));
  }
};

// Covers 1 to 31 March 2026: notes L1, L2, L3 and N1, but not L4.
VarianceRequest march(const char* kind = "LHP") {
  VarianceRequest r;
  r.kind = kind;
  r.from = {2026, 3, 1};
  r.to = {2026, 3, 31};
  return r;
}

// Flattens every page into its lines' lap text, in order.
std::vector<std::string> text(const std::vector<reports::ReportPage>& pages) {
  std::vector<std::string> out;
  for (const auto& p : pages)
    for (const auto& l : p) out.push_back(l.lap);
  return out;
}

// note/position as "L1:C001>EX01 120 100" for a compact comparison.
std::vector<std::string> summary(const std::vector<VarianceLine>& lines) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    std::ostringstream s;
    s << l.note << ":" << l.code << ">" << l.received << " " << l.produced << " " << l.realised << " "
      << (l.realisedOn.empty() ? "-" : base::DTOC(l.realisedOn));
    out.push_back(s.str());
  }
  return out;
}

TEST(RealisationVariance, ArchiveLinesPairedWithTheirRealisation) {
  Production p;
  p.open(true);
  struct Case {
    const char* what;
    VarianceRequest request;
    bool byCode;
    std::vector<std::string> expected;
  };
  // Each request starts from March's and changes one thing, so a case's difference from the first
  // is only that field.
  VarianceRequest unrealised = march(), nonJob = march("LHPN"), prefixC = march(), noPrefix = march();
  unrealised.unrealisedOnly = true;
  prefixC.code = "C00";
  // The first case excludes L3's BJ01 and April's L4. The remaining lines keep the archive's
  // order.
  const Case cases[] = {
      {"every finished-good line of the kind in the period, the archive's units in pieces", march(), false,
       {"L1:C001>C001 120 100 04-03-2026", "L1:C002>EX01 48 60 06-03-2026", "L2:EX01> 6 0 -"}},
      {"Belum Realisasi keeps the lines without a realisation", unrealised, false, {"L2:EX01> 6 0 -"}},
      {"the non-job kind reads LHPN", nonJob, false, {"N1:C001>C001 30 30 04-03-2026"}},
      {"HP4 by code prefix", prefixC, true, {"L1:C001>C001 120 100 04-03-2026", "L1:C002>EX01 48 60 06-03-2026"}},
      {"HP4 without a prefix reads the AA62 items only", recapRequest(noPrefix), true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // byCode selects the recap's reading, which the prefix cases use.
    EXPECT_EQ(summary(archiveVarianceLines(c.request, c.byCode)), c.expected);
  }
}

TEST(RealisationVariance, DetailRowsShowVarianceSignsTheEmptyDateAndTheTotal) {
  Production p;
  p.open(true);
  VarianceRequest r = march();
  const std::vector<VarianceLine> lines = archiveVarianceLines(r, false);
  reports::MemorySink sink;
  varianceDetailReport(r, lines, sink);
  const std::vector<std::string> t = text(sink.pages);
  // Ten lines: the heading block, three detail lines and the total at t[9].
  ASSERT_EQ(t.size(), 10u);
  EXPECT_EQ(t[0], "VARIAN REALISASI HASIL PRODUKSI (DETAIL)");
  EXPECT_EQ(t[1], "JOB  TANGGAL : 01-03-2026 s/d 31-03-2026");
  // The ruler line is as wide as the report the request describes.
  EXPECT_EQ(t[2].size(), size_t(varianceDetailWidth(r)));
  // Realised 100 of 120: variance -20, valued at C001's 1,000.
  EXPECT_EQ(t[5], "02-03-2026 C001       BISKUIT C            04-03-2026 C001       BISKUIT C            L1         J1"
                  "                  120          100          -20        120,000.00        100,000.00        -20,000.00");
  // More received than produced: a positive variance; received under another code.
  EXPECT_NE(t[6].find("06-03-2026 EX01       KUKIS EX             L1"), std::string::npos) << t[6];
  // Received 60 against 48 produced gives +12.
  EXPECT_NE(t[6].find("48           60           12"), std::string::npos) << t[6];
  // No realisation: an empty date and 0 realised.
  EXPECT_EQ(t[7].substr(0, 54), "05-03-2026 EX01       KUKIS EX                        ");
  // EX01's 5 packs and 1 piece come to 6, none realised, so the variance is -6.
  EXPECT_NE(t[7].find("            6            0           -6"), std::string::npos) << t[7];
  EXPECT_EQ(t[9].substr(92, 15), "** T O T A L **");
  // Totals: 120 + 48 + 6 = 174 produced, 100 + 60 + 0 = 160 realised, variance -14.
  EXPECT_NE(t[9].find("174          160          -14"), std::string::npos) << t[9];

  // In boxes: C001 by its archive factors (4 x 3), C002 by its DOS.
  r.inBoxes = true;
  reports::MemorySink boxes;
  varianceDetailReport(r, archiveVarianceLines(r, false), boxes);
  const std::vector<std::string> b = text(boxes.pages);
  EXPECT_NE(b[3].find("JUM BOX     REAL BOX      VAR BOX"), std::string::npos) << b[3];
  EXPECT_NE(b[5].find("        10.00         8.33        -1.67"), std::string::npos) << b[5];
  EXPECT_NE(b[6].find("         2.00         2.50         0.50"), std::string::npos) << b[6];

  // The warehouse department sees no prices: the lines end with the variance.
  r.inBoxes = false;
  // Without values the price columns go, so each quantity line is the priced line cut at the
  // narrower width.
  r.values = false;
  reports::MemorySink quantities;
  varianceDetailReport(r, lines, quantities);
  const std::vector<std::string> q = text(quantities.pages);
  EXPECT_EQ(q[2].size(), size_t(varianceDetailWidth(r)));
  EXPECT_EQ(q[3].substr(107), "          QTY         REAL          VAR");
  EXPECT_EQ(q[5], t[5].substr(0, q[2].size()));
}

TEST(RealisationVariance, TheRecapSumsEachItemInBoxesAndPieces) {
  Production p;
  p.open(true);
  VarianceRequest r = march();
  // Prefix "C" keeps C001 and C002 and drops EX01. Each item becomes one numbered row, with its
  // boxes and pieces side by side.
  r.code = "C";
  reports::MemorySink sink;
  varianceRecapReport(r, archiveVarianceLines(r, true), sink);
  const std::vector<std::string> t = text(sink.pages);
  ASSERT_EQ(t.size(), 9u);
  EXPECT_EQ(t[0], "VARIAN REALISASI HASIL PRODUKSI (REKAP)");
  EXPECT_EQ(t[3], "No.  KODE       NAMA                       QTY BOX     REAL BOX      VAR BOX      QTY PCS     "
                  "REAL PCS      VAR PCS");
  EXPECT_EQ(t[5], "   1 C001       BISKUIT C                    10.00         8.33        -1.67          120          "
                  "100          -20");
  EXPECT_EQ(t[6], "   2 C002       WAFER C                       2.00         2.50         0.50           48           "
                  "60           12");
  EXPECT_EQ(t[8].substr(22, 15), "** T O T A L **");
}

// ---- HP3: the production database ----

class NoteVariance : public ::testing::Test {
 protected:
  // One private server, named for this suite, is shared by every test here, so SetUp has to reset
  // its rows.
  static bjadi::testing::PrivateMariaDb& server() { return bjadi::testing::sharedMariaDb("production_variance"); }
  void SetUp() override {
    // Deleting the HPC rows first keeps repeated runs against the shared server from stacking
    // duplicates. HPC4 falls in April, outside the period.
    server().run(
        "DELETE FROM php_d WHERE nomor LIKE 'HPC%'; DELETE FROM php_h WHERE nomor LIKE 'HPC%';"
        "INSERT INTO php_h VALUES ('LHP', 'HPC1', '2025-03-10', ''), ('LHP', 'HPC2', '2025-03-20', ''),"
        "  ('LHPN', 'HPC3', '2025-03-11', ''), ('LHP', 'HPC4', '2025-04-02', '');"
        "INSERT INTO php_d VALUES ('LHP', 'HPC1', 1, '', 'JP1', 'C001', 2, 0, 0, 24),"
        "  ('LHP', 'HPC1', 2, '', 'JP1', 'BJ01', 1, 0, 0, 1),"      // not a finished good
        "  ('LHP', 'HPC2', 1, '', 'JP2', 'A6201', 3, 0, 0, 30),"     // not realised
        "  ('LHPN', 'HPC3', 1, '', 'JP3', 'EX01', 1, 0, 0, 6),"
        "  ('LHP', 'HPC4', 1, '', 'JP4', 'C001', 1, 0, 0, 12);");  // after the period
  }
  // March 2025 matches the database notes and the fixture's 12-03-2025 receipt for HPC1.
  static VarianceRequest request() {
    VarianceRequest r;
    r.from = {2025, 3, 1};
    r.to = {2025, 3, 31};
    return r;
  }
};

TEST_F(NoteVariance, NoteLinesOfTheKindAndPeriodWithTheirRealisation) {
  Production p;
  // The database path reads note lines from the server, so only the ledger side is opened locally.
  p.open(false);
  sql::Connection db(server().settings());
  VarianceRequest lhpn = request(), prefix = request(), quote = request();
  lhpn.kind = "LHPN";
  prefix.code = "A62";
  // A prefix holding a quote must match no code rather than widen the query to every line.
  quote.code = "C' OR '1'='1";
  const std::pair<VarianceRequest, std::vector<std::string>> cases[] = {
      {request(), {"HPC1:C001>C001 24 20 12-03-2025", "HPC2:A6201> 30 0 -"}},
      {lhpn, {"HPC3:EX01> 6 0 -"}},
      {prefix, {"HPC2:A6201> 30 0 -"}},
      {quote, {}},
  };
  // The trace prints kind and code, telling the cases apart.
  for (const auto& [r, expected] : cases) EXPECT_EQ(summary(noteVarianceLines(db, r)), expected) << r.kind << r.code;
}

TEST_F(NoteVariance, TheScreenShowsTodaysNotesOnTheMonitor) {
  Production p;
  store::db().closeAll();
  store::db().setStartDirectory(p.data.root());
  store::db().setSearchPath({p.data.root()});
  movements::test::ScriptedKeys keys;
  console::useHeadless();
  console::screen().setBackend(&keys);
  // Today is HPC1's date, so the screen's default dates select that note.
  base::setToday({2025, 3, 10});
  auto& s = base::state();
  s.PERWAKILAN = s.MCAB = " ";
  s.PROGKODE = s.MKODEP = "L";
  s.STLEVEL = s.MLEVEL = "4";
  const sql::Settings db = server().settings();
  // Copies the private server's four settings into the program state in one assignment.
  std::tie(s._SQLSERVER, s._SQLUSER, s._SQLPASS, s._SQLDB) = std::tie(db.server, db.user, db.password, db.database);
  // Six ENTERs accept the form's defaults.
  for (int field = 0; field < 6; ++field) keys.type(key::ENTER);  // the defaults: today's notes
  keys.typeText("MM");  // "Output laporan": Monitor, then the viewer, not a printer
  std::string screen;
  try {
    production::HP3("LHP");
  } catch (const std::runtime_error& e) {
    screen = e.what();  // the viewer waits for a key the script does not have
  }
  console::useHeadless();
  // Restores the default date so later tests do not inherit 10-03-2025.
  base::setToday({});
  EXPECT_NE(screen.find("VARIAN REALISASI HASIL PRODUKSI (DETAIL)"), std::string::npos) << screen;
  EXPECT_NE(screen.find("10-03-2025 C001       BISKUIT C            12-03-2025"), std::string::npos) << screen;
}

class AdminVariance : public NoteVariance {
 protected:
  void SetUp() override {
    NoteVariance::SetUp();
    ::setenv("BJADI_INI_KEY", "uji-varian", 1);
    out = p.data.root() / "out";
    fs::create_directories(out);
  }
  // Writes the connection file into the data root, pairing each of the four given keys with the
  // server's settings in order.
  fs::path ini(const sql::Settings& s) {
    const fs::path file = p.data.root() / "Penjualan.ini";
    shell::writeConnectionFile(file, {"server", "user", "pw", p.data.root().string()},
                               {s.server, s.user, s.password, s.database});
    return file;
  }
  // Asks bjadi-admin for HP3 over March 2025, with paths quoted for the shell.
  bjadi::testing::CommandResult report(const fs::path& iniFile, const fs::path& file) {
    return bjadi::testing::runCommand(bjadi::testing::buildProgram("bjadi-admin") + " report hp3 " + bjadi::testing::quoted(p.data.root()) +
                               " --from 2025-03-01 --to 2025-03-31 --ini " + bjadi::testing::quoted(iniFile) + " --out " +
                               bjadi::testing::quoted(file));
  }
  // Each test gets its own fixture data and output directory.
  Production p;
  fs::path out;
};

TEST_F(AdminVariance, TheCommandLineWritesWhatTheScreenShowsAndTheWorkbook) {
  const fs::path file = ini(server().settings());
  auto r = report(file, out / "hp3.txt");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The tables open only after the command has finished, and the text file is compared byte for
  // byte with the screen's text copy.
  p.open(false);
  sql::Connection db(server().settings());
  reports::MemorySink sink;
  varianceDetailReport(request(), noteVarianceLines(db, request()), sink);
  std::vector<std::vector<output::PageLine>> pages;
  for (const auto& page : sink.pages) {
    pages.emplace_back();
    // Each line keeps its lap text and detek value.
    for (const auto& l : page) pages.back().push_back({l.lap, l.detek, 0});
  }
  std::ifstream in(out / "hp3.txt", std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), output::textCopyBytes(pages));

  r = report(file, out / "hp3.xlsx");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const sheet::SheetCells cells = sheet::readSheet(out / "hp3.xlsx");
  EXPECT_EQ(cells.text(1, 1), "VARIAN REALISASI HASIL PRODUKSI (DETAIL)");
  EXPECT_EQ(cells.text(4, 9), "QTY");
  EXPECT_EQ(cells.text(5, 2), "C001");
  EXPECT_EQ(cells.text(5, 7), "HPC1");
  // Realised 20 against 24 produced gives -4.
  EXPECT_EQ(cells.text(5, 11), "-4");      // realised 20 of 24
  EXPECT_EQ(cells.text(6, 10), "0");       // HPC2 not realised
  EXPECT_EQ(cells.text(6, 4), "");         // and without a date
  EXPECT_EQ(cells.text(7, 8), "TOTAL");
  // 24 + 30 = 54 produced in March.
  EXPECT_EQ(cells.text(7, 9), "54");
  EXPECT_EQ(cells.text(7, 14), "-7000");   // -4 x 1,000 and -30 x 100
}

TEST_F(AdminVariance, WithTheServerDownNothingIsWritten) {
  sql::Settings down = server().settings();
  // A socket path inside the data root that nothing listens on.
  down.server = (p.data.root() / "no-server.sock").string();
  auto r = report(ini(down), out / "hp3.txt");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("MySql Connection Failed"), std::string::npos) << r.output;
  // A failed connection must leave the output directory empty, not holding a partial file.
  EXPECT_TRUE(fs::is_empty(out));
}

}  // namespace
