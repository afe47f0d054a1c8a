// The head office's shipment reports over the multi-branch fixture: the
// document lookup in the other branches, the arrival recapitulation, the
// shipment and return comparisons and recaps, with hand-checked figures.
#include "branch_fixture.h"
#include "reports/arrival_output.h"
#include "reports/arrival_request.h"
#include "reports/branch_reports.h"
#include "reports/branch_shipment_output.h"

#include <numeric>
#include <regex>

#include "output/text_copy.h"
#include "store/run_command.h"

namespace bjadi::reports::test {
namespace {

class BranchReports : public BranchData {
 protected:
  ArrivalResult arrival(Date from = {2026, 5, 1}, Date to = {2026, 5, 31}) {
    BranchDocuments branches;
    EXPECT_TRUE(openArrivalTables(branches));
    ArrivalRequest r;
    r.from = from;
    r.to = to;
    ArrivalResult result = arrivalRecap(r, branches);
    store::db().closeAll();
    return result;
  }
  // A request of `Request` for May 2026.
  template <class Request>
  static Request inMay() {
    Request r;
    r.from = {2026, 5, 1};
    r.to = {2026, 5, 31};
    return r;
  }
};

TEST_F(BranchReports, LookupOpensEachFamilyOnceAndMatchesTheWholeNumber) {
  removeFamily('N');
  BranchDocuments branches;
  ASSERT_TRUE(branches.open(kEveryBranch, BranchDocuments::kHeaders | BranchDocuments::kLedgers));
  EXPECT_EQ(branches.missing(), "N");
  EXPECT_EQ(branches.missingText(), "Tabel cabang tidak ada: STOCKIN STOCKKN");
  EXPECT_TRUE(branches.anyMissing("JN"));
  EXPECT_FALSE(branches.anyMissing("JS"));
  // Every other family is open under its own alias, the missing one is not.
  EXPECT_NE(store::db().find("BrInvJ"), nullptr);
  EXPECT_NE(store::db().find("BrKartuE"), nullptr);
  EXPECT_EQ(store::db().find("BrKartuN"), nullptr);
  const struct {
    const char* form;
    const char* number;
    char first;
  } cases[] = {{"KRCB+", "K001", 'S'}, {"KRCB+", "K003", 'J'}, {"KRCB+", "K00", '\0'},
               {"KRCB+", "K002", '\0'}, {"KRCB-", "K001", '\0'}};
  for (const auto& c : cases) {
    EXPECT_EQ(branches.firstHolding(kEveryBranch, BranchDocuments::kHeaders, c.form, c.number), c.first)
        << c.form << c.number;
    EXPECT_EQ(branches.firstHolding(kEveryBranch, BranchDocuments::kLedgers, c.form, c.number), c.first)
        << c.form << c.number;
  }
  dbf::Area* rows = branches.seek('S', BranchDocuments::kLedgers, "KRCB+", "K001");
  ASSERT_NE(rows, nullptr);
  double received = 0;
  for (; BranchDocuments::onDocument(*rows, "KRCB+", "K001"); rows->skip()) received += rows->num("MASUK");
  EXPECT_EQ(received, 26);
}

TEST_F(BranchReports, ArrivalRecapSplitsShipmentsUnderWayAndArrived) {
  const ArrivalResult result = arrival();
  EXPECT_EQ(result.missingBranches, "");
  ASSERT_EQ(result.rows.size(), 4u);
  const ArrivalRow& w1 = result.rows[0];
  EXPECT_EQ(w1.gudang, "W1  ");
  EXPECT_EQ(w1.opening, 100);
  EXPECT_EQ(w1.production, 50);
  EXPECT_EQ(w1.transferIn, 0);
  EXPECT_EQ(w1.transferOut, 20);
  const int sby = 2, lain = kOtherDestination, btm = kBatam, dist = 15;
  std::array<double, kDestinations> underWay{}, arrived{};
  underWay[sby] = 10;  // K002: booked nowhere
  arrived[sby] = 20;   // K001: in branch S's headers
  arrived[lain] = 30;  // K003: in branch J's, relation of no destination
  arrived[btm] = 50;   // K004: the Batam site's receipt, whatever the relation; SJ01 too
  arrived[dist] = 10;  // K006: the head office's KRCBX
  EXPECT_EQ(w1.underWay, underWay);
  EXPECT_EQ(w1.arrived, arrived);
  // The sales return moves no column but the closing stock; cancelled,
  // excluded and later rows count nowhere.
  EXPECT_EQ(w1.closing, 100 + 50 - 20 - 10 - 30 - 40 - 10 + 5 - 20 - 10);
  // Opening only: listed.
  EXPECT_EQ(result.rows[1].gudang, "W2  ");
  EXPECT_EQ(result.rows[1].closing, 30);
  // Opening -5 and 5 moved in: listed all the same (it moved).
  EXPECT_EQ(result.rows[2].gudang, "W3  ");
  EXPECT_EQ(result.rows[2].transferIn, 5);
  EXPECT_EQ(result.rows[2].closing, 0);
  EXPECT_EQ(result.rows[3].kode, "B002      ");
  EXPECT_EQ(result.rows[3].arrived[sby], 6);
  // Every shipment of the period is in exactly one destination column.
  double shipped = 0;
  for (const auto& r : result.rows)
    for (int d = 0; d < kDestinations; ++d) shipped += r.underWay[d] + r.arrived[d];
  EXPECT_EQ(shipped, 20 + 10 + 30 + 40 + 10 + 10 + 6);
}

TEST_F(BranchReports, ArrivalRecapNamesAMissingBranchFamilyInsteadOfUnderWay) {
  removeFamily('N');
  const ArrivalResult result = arrival();
  EXPECT_EQ(result.missingBranches, "Tabel cabang tidak ada: STOCKIN");  // headers only
  const ArrivalRow& w1 = result.rows[0];
  EXPECT_EQ(w1.underWay[2], 0);   // K002 is no longer called under way
  EXPECT_EQ(w1.unchecked, 10);
  EXPECT_EQ(w1.arrived[2], 20);   // found elsewhere: still decided
}

TEST_F(BranchReports, ArrivalRecapPeriodEdges) {
  // Before every row: nothing to list. In June the May rows open the stock;
  // W3 (nothing left, nothing moved) is passed over.
  const ArrivalResult early = arrival({2026, 3, 1}, {2026, 3, 31});
  EXPECT_TRUE(early.rows.empty());
  const ArrivalResult june = arrival({2026, 6, 1}, {2026, 6, 30});
  ASSERT_EQ(june.rows.size(), 3u);
  EXPECT_EQ(june.rows[0].underWay[2], 3);  // K007
  EXPECT_EQ(june.rows[0].opening, 15);  // May's closing
  EXPECT_EQ(june.rows[0].closing, 12);
  EXPECT_EQ(june.rows[2].opening, -6);
}

// Shipments against what the other side booked: the centre's KRCBX, the
// Batam site's receipts for its delivery notes, then the first branch ledger.
TEST_F(BranchReports, ShipmentJournalSetsEachShipmentAgainstItsReceipt) {
  BranchDocuments branches;
  ASSERT_TRUE(openBranchReportTables(BranchReport::ShipmentJournal, branches));
  ShipmentRequest r = inMay<ShipmentRequest>();
  const ShipmentResult result = shipmentsAgainstReceipts(r, branches, kJournalBranches);
  struct Expected {
    const char* number;
    const char* kode;
    double sent, received, receivedValue;
    Date on;
  };
  const Expected cases[] = {
      {"K001", "B001", 20, 20, 20000, {2026, 5, 7}},  // two deliveries at S: summed, the later date
      {"K001", "B002", 6, 6, 3000, {2026, 5, 5}},
      {"K002", "B001", 10, 0, 0, {}},                  // never received
      {"K003", "B001", 30, 30, 30000, {2026, 5, 6}},   // at J
      {"K004", "B001", 40, 0, 0, {}},                  // a shipment: the Batam receipts are for delivery notes
      {"SJ01", "B001", 10, 8, 7200, {2026, 5, 10}},    // the Batam site's receipt at its own price
      {"K006", "B001", 10, 10, 10000, {2026, 5, 12}},  // the centre's KRCBX
  };
  std::vector<Expected> got;
  for (const auto& d : result.docs)
    for (const auto& l : d.lines) {
      EXPECT_FALSE(l.unchecked);
      got.push_back({nullptr, nullptr, l.sent, l.received, l.receivedValue, l.receivedOn});
      const size_t i = got.size() - 1;
      ASSERT_LT(i, std::size(cases));
      EXPECT_EQ(base::rtrim(d.number), cases[i].number);
      EXPECT_EQ(base::rtrim(l.kode), cases[i].kode);
      EXPECT_EQ(l.sent, cases[i].sent) << cases[i].number;
      EXPECT_EQ(l.received, cases[i].received) << cases[i].number;
      EXPECT_EQ(l.receivedValue, cases[i].receivedValue) << cases[i].number;
      EXPECT_EQ(l.receivedOn.dtos(), cases[i].on.dtos()) << cases[i].number;
    }
  EXPECT_EQ(got.size(), std::size(cases));
  EXPECT_EQ(base::rtrim(result.docs[0].memoGudang), "MG01");
  EXPECT_EQ(result.docs[0].memoDriverOn.dtos(), "20260505");

  // The report's totals are the sums of its lines: 123,000 sent, 70,200 received.
  MemorySink sink;
  r.perPage = 3;
  shipmentJournalReport(r, result, sink);
  EXPECT_GT(sink.pages.size(), 1u);
  const std::string total = sink.pages.back()[sink.pages.back().size() - 1].lap;
  EXPECT_EQ(total, std::string(87, ' ') + "** T O T A L **" + "        123,000" + "          70,200" +
                       "         52,800");
  EXPECT_EQ(sink.pages[0][5].lap.substr(0, 92),
            "K001            03-05-2026 RPSB01    B001       BARANG SATU                2       2       0");

  // The relation field: only the shipments to relations beginning with it.
  r.relasi = "RPSB";
  EXPECT_EQ(shipmentsAgainstReceipts(r, branches, kJournalBranches).docs.size(), 2u);
  r.relasi = "NRP";
  EXPECT_EQ(shipmentsAgainstReceipts(r, branches, kJournalBranches).docs.size(), 1u);
}

TEST_F(BranchReports, ShipmentComparisonsNameMissingBranchTables) {
  removeFamily('S');
  BranchDocuments branches;
  ASSERT_TRUE(openBranchReportTables(BranchReport::ShipmentRecap, branches));
  ShipmentRequest r = inMay<ShipmentRequest>();
  r.kode = "B001";
  const ShipmentResult result = shipmentsAgainstReceipts(r, branches, kRecapBranches);
  EXPECT_EQ(result.missingBranches, "Tabel cabang tidak ada: STOCKKS");
  std::map<std::string, bool> unchecked;
  for (const auto& d : result.docs) unchecked[base::rtrim(d.number)] = d.lines.at(0).unchecked;
  // Found elsewhere: decided. Found nowhere: not called unreceived.
  const std::map<std::string, bool> expected = {{"K001", true}, {"K002", true}, {"K003", false},
                                                {"K004", true}, {"SJ01", false}, {"K006", false}};
  EXPECT_EQ(unchecked, expected);
  MemorySink sink;
  shipmentJournalReport(r, result, sink);
  EXPECT_EQ(sink.pages[0][2].lap, "Tabel cabang tidak ada: STOCKKS");
  EXPECT_NE(sink.pages[0][6].lap.find(" TDK DICEK "), std::string::npos) << sink.pages[0][6].lap;
}

TEST_F(BranchReports, ShipmentRecapSumsPerItem) {
  BranchDocuments branches;
  ASSERT_TRUE(openBranchReportTables(BranchReport::ShipmentRecap, branches));
  ShipmentRequest r = inMay<ShipmentRequest>();
  const auto items = shipmentItems(shipmentsAgainstReceipts(r, branches, kRecapBranches));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].sent, 120);
  EXPECT_EQ(items[0].received, 68);
  EXPECT_EQ(items[1].sent, 6);
  EXPECT_EQ(items[1].received, 6);
  MemorySink sink;
  shipmentRecapReport(r, shipmentsAgainstReceipts(r, branches, kRecapBranches), sink);
  const auto& page = sink.pages.at(0);
  // Pieces, cartons (B002 has no DOS: 0) and values at the item's price.
  EXPECT_EQ(page[5].lap, "  1 B001       BARANG SATU                120        68        52        12         7         5"
                         "        120,000         68,000         52,000");
  EXPECT_EQ(page.back().lap, std::string(25, ' ') + " **TOTAL**" + "       126        74        52        12         7"
                             "         5        123,000         71,000         52,000");
}

TEST_F(BranchReports, ReturnJournalSetsBranchReturnsAgainstTheCentre) {
  BranchDocuments branches;
  ASSERT_TRUE(openBranchReportTables(BranchReport::Returns, branches));
  ReturnRequest r = inMay<ReturnRequest>();
  r.values = true;
  const ReturnResult open = returnsAgainstRealisation(r, branches);
  ASSERT_EQ(open.docs.size(), 1u);  // RJ01 is booked at the centre
  EXPECT_EQ(base::rtrim(open.docs[0].number), "2S01");
  EXPECT_EQ(open.docs[0].branch, 'S');
  r.unrealisedOnly = false;
  const ReturnResult all = returnsAgainstRealisation(r, branches);
  ASSERT_EQ(all.docs.size(), 2u);
  const ReturnDocument& rj = all.docs[0];
  EXPECT_EQ(base::rtrim(rj.number), "RJ01");
  EXPECT_EQ(rj.remark, "Dari Jakarta/Pluit GD J");
  ASSERT_EQ(rj.lines.size(), 2u);
  EXPECT_EQ(rj.lines[0].returned, 12);
  EXPECT_EQ(rj.lines[0].realised, 10);
  EXPECT_EQ(rj.lines[0].realisedOn.dtos(), "20260506");
  EXPECT_EQ(rj.lines[1].returned, 4);
  EXPECT_EQ(rj.lines[1].realised, 0);
  MemorySink sink;
  returnJournalReport(r, all, sink);
  const auto& page = sink.pages.at(0);
  EXPECT_EQ(page.back().lap, std::string(70, ' ') + "** GRAND TOTAL **      " + "        21,000" +
                                 "        10,000" + "        11,000");
  // Without "\ACC" no value is shown anywhere.
  r.values = false;
  MemorySink plain;
  returnJournalReport(r, all, plain);
  for (const auto& l : plain.pages.at(0)) EXPECT_EQ(l.lap.find("12,000"), std::string::npos) << l.lap;
  r.number = "2";
  EXPECT_EQ(returnsAgainstRealisation(r, branches).docs.size(), 1u);
}

// The journal's screen: the period typed, "tidak" (no workbook), the viewer's
// text file; the same total as the walk's.
TEST_F(BranchReports, ShipmentJournalScreenToTextFile) {
  keys->type(key::ENTER);  // every item
  keys->typeText("01052026");
  keys->typeText("31052026");
  keys->type({key::ENTER, key::ENTER, 't'});
  saveAsText();
  keys->type(key::ESC);
  JKRCB();
  EXPECT_FALSE(store::db().hasCurrent());
  const auto lines = savedLines();
  EXPECT_EQ(lineStarting(lines, "PERIODE"), "PERIODE : 01-05-2026 s/d 31-05-2026");
  EXPECT_NE(lineStarting(lines, std::string(87, ' ') + "** T O T A L **        123,000          70,200"), "");
}

TEST(BranchRecapRules, DestinationsAndSources) {
  const std::pair<const char*, int> destinations[] = {
      {"RPSB01", 4}, {"RPSLO", 0}, {"RPPLT", 2}, {"NRPBATAM", 16}, {"XYZ", -1}, {"RPJK1", -1}};
  for (const auto& [relasi, group] : destinations) EXPECT_EQ(shipmentDestination(relasi), group) << relasi;
  const std::tuple<const char*, const char*, int> sources[] = {
      {"Dari Jakarta/Pluit", "2001", 1}, {"Dari Jakarta/Pluit", "R001", 2}, {"Dari Palembang", "G01", 7},
      {"Dari Plbg/Lampung", "P01", 8},   {"IMAJINER", "IM01", 5},            {"Dari Mars", "X", -1}};
  for (const auto& [ktr1, number, group] : sources) EXPECT_EQ(returnSource(ktr1, number), group) << ktr1 << number;
}

TEST_F(BranchReports, RecapsAddUpToTheLedger) {
  BranchDocuments none;
  ASSERT_TRUE(openBranchReportTables(BranchReport::Recap, none));
  const struct {
    RecapKind kind;
    std::vector<std::pair<std::string, std::vector<std::pair<int, double>>>> rows;  // item: group -> pieces
    bool unclassified;
  } cases[] = {
      // K001/K002 to Surabaya, SJ01 to Batam, K003/K004/K006 to no listed destination.
      {RecapKind::Shipments, {{"B001", {{0, 120}, {5, 30}, {17, 10}, {18, 80}}}, {"B002", {{0, 6}, {5, 6}}}}, true},
      // RJ01 "Jakarta (TM)", 2J01 "Jakarta (MM)", IM01 imaginary; B002's group is unknown: last.
      {RecapKind::Returns, {{"B001", {{0, 15}, {2, 5}, {3, 10}}}, {"B002", {{0, 3}, {6, 3}}}}, false},
  };
  for (const auto& c : cases) {
    RecapRequest r = inMay<RecapRequest>();
    r.kind = c.kind;
    const RecapResult result = branchRecap(r);
    EXPECT_EQ(result.unclassified, c.unclassified);
    ASSERT_EQ(result.rows.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const RecapRow& row = result.rows[i];
      EXPECT_EQ(base::rtrim(row.kode), c.rows[i].first);
      std::vector<double> expected(row.qty.size(), 0.0);
      for (const auto& [g, q] : c.rows[i].second) expected[static_cast<size_t>(g)] = q;
      EXPECT_EQ(row.qty, expected) << row.kode;
      // TOTAL is the sum of the groups.
      EXPECT_EQ(std::accumulate(row.qty.begin() + 1, row.qty.end(), 0.0), row.qty[0]);
      EXPECT_EQ(row.value[0], row.qty[0] * row.harga4);
    }
    EXPECT_EQ(result.rows.back().golongan, "UNKNOWN");
  }
}

// bjadi-admin report over the fixture: each report's file, read back.
class BranchAdminReport : public BranchReports {
 protected:
  bjadi::testing::CommandResult report(const std::string& args) {
    return bjadi::testing::runCommand("BJADI_TODAY=2026-05-12 " + bjadi::testing::buildProgram("bjadi-admin") +
                                      " report " + args);
  }
  // A number cell of the workbook's sheet, as its XML writes it.
  static std::string cell(const std::string& xml, const std::string& ref) {
    std::smatch m;
    if (!std::regex_search(xml, m, std::regex("<c r=\"" + ref + "\"[^>]*>(<f>[^<]*</f>)?<v>([^<]*)</v>"))) return "";
    return m[2];
  }
  std::string sheetXml(const std::filesystem::path& file) {
    return bjadi::testing::runCommand("unzip -p " + bjadi::testing::quoted(file) + " xl/worksheets/sheet1.xml").output;
  }
};

TEST_F(BranchAdminReport, CommandLineReportsReadBack) {
  for (const char* g : {"W1", "W2", "W3"}) add("SETUP", {{"SETUP", "GUDANG" + S(g)}, {"KET", S("GUDANG")}});
  const std::filesystem::path out = dir / "out";
  std::filesystem::create_directories(out);
  const std::string d = bjadi::testing::quoted(dir) + " --from 2026-05-01 --to 2026-05-31 ";
  for (const char* name : {"jkrcb", "rkrcb", "rtcb", "mtnew", "krmcb", "rrcb"}) {
    const auto r = report(std::string(name) + " " + d + "--out " + bjadi::testing::quoted(out / (std::string(name) + ".xlsx")));
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.output;
  }
  // The text copy is what the viewer shows of the same request.
  auto r = report("jkrcb " + d + "--per-page 3 --out " + bjadi::testing::quoted(out / "jkrcb.txt"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  {
    BranchDocuments branches;
    ASSERT_TRUE(openBranchReportTables(BranchReport::ShipmentJournal, branches));
    ShipmentRequest q;
    q.from = {2026, 5, 1};
    q.to = {2026, 5, 31};
    q.perPage = 3;
    MemorySink sink;
    shipmentJournalReport(q, shipmentsAgainstReceipts(q, branches, kJournalBranches), sink);
    store::db().closeAll();
    std::vector<std::vector<output::PageLine>> pages;
    for (const auto& p : sink.pages) {
      pages.emplace_back();
      for (const auto& l : p) pages.back().push_back({l.lap, l.detek, 0});
    }
    std::ifstream in(out / "jkrcb.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), output::textCopyBytes(pages));
  }
  // The arrival recapitulation: B001 W1 on row 6, the total under the four rows.
  const std::string mt = sheetXml(out / "mtnew.xlsx");
  const std::pair<const char*, const char*> cells[] = {
      {"E6", "100"}, {"F6", "10"}, {"O6", "1"},   // under way to SBY
      {"AG6", "2"},  {"AT6", "1"}, {"AU6", "5"},  // arrived SBY, DIST, BTM
      {"AX6", "1.5"}, {"F10", "12.5"}, {"AX10", "4.5"}, {"AG10", "2"}, {"AY6", ""},
      // Every column of the total row adds its rows up, the pieces too.
      {"E10", "125"}, {"K10", "20"}, {"L10", "2"}};
  for (const auto& [ref, value] : cells) EXPECT_EQ(cell(mt, ref), value) << ref;
  const std::string krmcb = sheetXml(out / "krmcb.xlsx");
  EXPECT_EQ(cell(krmcb, "D7"), "120");   // B001's TOTAL quantity, under its group's row
  EXPECT_EQ(cell(krmcb, "BF7"), "80");   // and to no listed destination
  EXPECT_EQ(cell(krmcb, "BH7"), "80000");

  // A branch whose headers are missing: K002 (10 pieces) is not checked,
  // not under way, and the workbook names the table.
  removeFamily('N');
  r = report("mtnew " + d + "--out " + bjadi::testing::quoted(out / "missing.xlsx"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const std::string missing = sheetXml(out / "missing.xlsx");
  EXPECT_EQ(cell(missing, "AY6"), "1");
  EXPECT_EQ(cell(missing, "O6"), "0");
  EXPECT_NE(bjadi::testing::runCommand("unzip -p " + bjadi::testing::quoted(out / "missing.xlsx") +
                                       " xl/sharedStrings.xml")
                .output.find("Tabel cabang tidak ada: STOCKIN"),
            std::string::npos);

  const std::string q = bjadi::testing::quoted(dir);
  const std::pair<std::string, const char*> refused[] = {
      {"jkrcb " + q + " --kode ZZ --out " + bjadi::testing::quoted(out / "a.txt"), "Kode ZZ tidak terdaftar"},
      {"rkrcb " + q + " --from 2026-05-31 --to 2026-05-01 --out " + bjadi::testing::quoted(out / "a.txt"),
       "Tanggal salah"},
      {"rtcb " + q + " --from 2026-05-31 --to 2026-05-01 --out " + bjadi::testing::quoted(out / "a.txt"),
       "Tanggal salah"},
      {"mtnew " + q + " --gudang ZZ99 --out " + bjadi::testing::quoted(out / "a.xlsx"), "Gudang ZZ99 tidak terdaftar"},
      {"mtnew " + q + " --from-code ZZ --out " + bjadi::testing::quoted(out / "a.xlsx"),
       "Kode ZZ s/d akhir tidak terdaftar"},
      {"krmcb " + q + " --out " + bjadi::testing::quoted(out / "a.txt"), "hanya punya workbook"},
  };
  for (const auto& [args, message] : refused) {
    const auto res = report(args);
    EXPECT_EQ(res.exitCode, 2) << args;
    EXPECT_NE(res.output.find(message), std::string::npos) << args << ": " << res.output;
  }
  EXPECT_FALSE(std::filesystem::exists(out / "a.txt"));
  EXPECT_FALSE(std::filesystem::exists(out / "a.xlsx"));
}

}  // namespace
}  // namespace bjadi::reports::test
