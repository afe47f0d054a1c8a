// The stock reports' figures over the small ledger of the card fixture
// (hand-checked), and their identities over a generated ledger.
#include "reports/balance_output.h"
#include "reports/card_output.h"
#include "reports/card_tables.h"
#include "reports/card_walks.h"
#include "reports/journal_output.h"
#include "reports/mutation_output.h"
#include "reports/per_date_output.h"
#include "stock_reports_fixture.h"

namespace bjadi::reports::test {
namespace {

using Pairs = std::map<std::pair<std::string, std::string>, double>;

class StockReports : public ReportData {
 protected:
  Pairs perDate(Date d, char branch = ' ', const char* gudang = "") {
    EXPECT_TRUE(openStockReportTables(StockReportTables::PerDate, branch));
    PerDateRequest r;
    r.branch = branch;
    r.date = d;
    r.gudang = gudang;
    Pairs out;
    for (const auto& row : stockPerDate(r).rows) out[{row.kode, base::trim(row.gudang)}] = row.q;
    store::db().closeAll();
    return out;
  }
  MutationEntries recap(Date from, Date to, char branch = ' ') {
    EXPECT_TRUE(openStockReportTables(StockReportTables::Recapitulation, branch));
    MutationRequest r;
    r.branch = branch;
    r.from = from;
    r.to = to;
    MutationEntries e = mutationRecap(r);
    store::db().closeAll();
    return e;
  }
};

TEST_F(StockReports, StockPerDateRollsBackLaterMovementsAndAddsBackLaterDrafts) {
  struct Case {
    Date date;
    const char* gudang;
    Pairs expected;
  };
  const Case cases[] = {
      // After D: the return (+6) rolled back; the unprinted draft of 05-07 (4) added back.
      {{2026, 5, 3}, "", {{{"A001", "G1"}, 62}, {{"A001", "G2"}, 30}, {{"A002", "G1"}, 24}}},
      // Before the transfer and the sale; the cancelled and the excluded rows never count.
      {{2026, 5, 1}, "", {{{"A001", "G1"}, 104}, {{"A002", "G1"}, 24}}},
      {{2026, 5, 4}, "G2", {{{"A001", "G2"}, 30}}},
      // After the draft's date: the stored balance as it stands.
      {{2026, 5, 31}, "G1", {{{"A001", "G1"}, 64}, {{"A002", "G1"}, 24}, {{"A003", "G1"}, 10}}},
  };
  for (const auto& c : cases) EXPECT_EQ(perDate(c.date, ' ', c.gudang), c.expected) << base::dateText(c.date);
}

TEST_F(StockReports, GoodsInTransitAreTheHeadOfficeShipmentsNotYetReceivedAtTheDate) {
  add("MASTBRJ", {{"KODE", S("T001")}, {"NAMA", S("TEH KOTAK")}, {"DOS", 10.0}, {"HARGA4", 10.0}});
  add("STOCKBP", {{"KODE", S("T001")}, {"GUDANG", S("W1")}, {"JUMLAH", 1000.0}});
  add("STOCKBP", {{"KODE", S("T001")}, {"GUDANG", S("W2")}, {"JUMLAH", 500.0}});
  struct Shipment {
    const char* number;
    const char* gudang;
    Date sent;
    double pieces;
    bool cancelled;
  };
  // "Awal Dp" 01-05-2026, the report at 10-05-2026.
  const Shipment sent[] = {
      {"KP-0000001", "W1", {2026, 5, 3}, 100, false},  // received at S on 06-05: not in transit
      {"KP-0000002", "W1", {2026, 5, 4}, 50, false},   // received at S on 12-05, after the date: in transit
      {"KP-0000003", "W1", {2026, 5, 5}, 30, false},   // sent from two warehouses, received
      {"KP-0000003", "W2", {2026, 5, 5}, 20, false},   //   whole at J on 08-05: once, not twice
      {"KP-0000004", "W1", {2026, 4, 30}, 70, false},  // sent before "Awal Dp": not counted
      {"KP-0000005", "W1", {2026, 5, 9}, 40, true},    // cancelled
      {"KP-0000006", "W1", {2026, 5, 11}, 60, false},  // after the date: rolled back, not counted
  };
  for (const Shipment& sh : sent)
    ledger("STOCKKP", "T001", sh.gudang, sh.sent, "KRCB+", sh.number, 0, sh.pieces, {{"BATAL", sh.cancelled}});
  ledger("STOCKKS", "T001", "S1", {2026, 5, 6}, "KRCB+", "KP-0000001", 100, 0);
  ledger("STOCKKS", "T001", "S1", {2026, 5, 12}, "KRCB+", "KP-0000002", 50, 0);
  ledger("STOCKKJ", "T001", "J1", {2026, 5, 8}, "KRCB+", "KP-0000003", 50, 0);

  ASSERT_TRUE(openStockReportTables(StockReportTables::PerDate, 'P'));
  PerDateRequest r;
  r.branch = 'P';
  r.fromCode = r.toCode = "T001";
  r.transitFrom = {2026, 5, 1};
  r.date = {2026, 5, 10};
  const PerDateResult result = stockPerDate(r);
  EXPECT_EQ(result.sent, (100 + 50 + 30 + 20) * 10);
  EXPECT_EQ(result.received, (100 + 50) * 10);
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0].q, 1060);  // the shipment of 11-05 rolled back
  MemorySink sink;
  perDateReport(r, result, sink);
  store::db().closeAll();
  const auto& page = sink.pages.back();
  ASSERT_GE(page.size(), 2u);
  EXPECT_EQ(page[page.size() - 2].lap,
            std::string(54, ' ') + "Nilai Barang Dalam Perjalanan " + base::TRANSFORM(500.0, "999,999,999,999.99"));
  // The stock's value (1,060 + 500 pieces at 10) and the goods in transit.
  EXPECT_EQ(page.back().lap, std::string(74, ' ') + "T O T A L " + base::TRANSFORM(16100.0, "999,999,999,999.99"));
}

TEST_F(StockReports, RecapitulationSortsThePeriodIntoItsColumns) {
  const MutationEntries e = recap({2026, 5, 1}, {2026, 5, 31});
  ASSERT_EQ(e.size(), 4u);  // A001 G1, A001 G2, A002 G1 (not listed), A003 G1
  ASSERT_TRUE(e[0] && e[1] && !e[2] && e[3]);
  EXPECT_EQ(e[0]->opening, 100);
  EXPECT_EQ(e[0]->moves[kTransferOut], 30);
  EXPECT_EQ(e[0]->moves[kSold], 12);
  EXPECT_EQ(e[0]->moves[kReturned], 6);
  EXPECT_EQ(e[0]->closing, 64);
  EXPECT_EQ(e[1]->moves[kTransferIn], 30);
  EXPECT_EQ(e[3]->moves[kProductionIn], 10);

  MutationRow r;
  classifyMovement("MTSAB", 5, 0, r);
  classifyMovement("KRCBZ", 0, 3, r);
  classifyMovement("KNVS1", 2, 0, r);
  EXPECT_EQ(r.moves[kProductionIn], 5);
  EXPECT_EQ(r.moves[kBranchOut], 3);
  EXPECT_EQ(r.adjustment, 2);
}

TEST_F(StockReports, StockOnHandSumsWarehousesAndAveragesTheSales) {
  // A group code entered twice lists (and counts) its items once.
  add("GOLONG", {{"KODE", S("")}, {"NAMA", S("LAIN-LAIN LAGI")}, {"URUTAN", S("  2")}});
  ASSERT_TRUE(openStockReportTables(StockReportTables::OnHand, ' '));
  BalanceRequest r;
  r.today = {2026, 5, 12};
  BalanceResult all = collectBalances(r);
  EXPECT_EQ(all.groups.size(), 1u);
  ASSERT_EQ(all.records.size(), 3u);
  EXPECT_EQ(all.records[0].q, 94);     // G1 64 + G2 30
  EXPECT_EQ(all.records[0].sales, 2);  // (12 sold - 6 returned) / 3; the cancelled sale of A002 left out
  EXPECT_EQ(all.records[0].patron, "INDUK1");
  EXPECT_EQ(all.records[1].sales, 0);

  r.gudang = "G2";
  r.cumulative = false;
  EXPECT_EQ(collectBalances(r).records.size(), 1u);

  r.perWarehouse = true;
  r.gudang = "";
  r.sortColumn = 12;  // stock, largest first
  BalanceResult rows = collectBalances(r);
  ASSERT_EQ(rows.records.size(), 4u);
  EXPECT_EQ(rows.records[0].q, 64);
  EXPECT_EQ(rows.records[3].q, 10);
  MemorySink sink;
  r.valueLayout = false;
  balanceReport(r, rows, sink);
  // 64 pieces, DOS 12: 5 cartons and 4 pieces.
  EXPECT_NE(sink.pages[0][6].lap.find("            64         5         4"), std::string::npos) << sink.pages[0][6].lap;
  store::db().closeAll();
}

TEST_F(StockReports, JournalsValueTheLinesAndLeaveCancelledDocumentsOut) {
  ASSERT_TRUE(openStockReportTables(StockReportTables::Journal, ' '));
  JournalRequest r;
  r.from = {2026, 5, 1};
  r.to = {2026, 5, 31};
  r.kind = *journalKind('m');
  std::vector<JournalDocument> moves = journalDocuments(r);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(lineValue(moves[0], moves[0].lines[0]), 30 * 1000);
  EXPECT_DOUBLE_EQ(lineCartons(moves[0].lines[0]), 2.5);
  r.gudang = "G9";
  EXPECT_TRUE(journalDocuments(r).empty());  // no line passes the warehouse prefix

  r.gudang = "";
  r.kind = *journalKind('J');
  std::vector<JournalDocument> sales = journalDocuments(r);
  ASSERT_EQ(sales.size(), 2u);  // SJ002 is cancelled
  EXPECT_EQ(salesNet(sales[0]), 10800);  // 12 x 1000 less 10%
  EXPECT_EQ(salesNet(sales[1]), -6000);  // a return
  MemorySink sink;
  journalReport(r, sales, sink);
  EXPECT_NE(sink.pages.back().back().lap.find("** GRAND TOTAL **           4,800.00"), std::string::npos)
      << sink.pages.back().back().lap;
  store::db().closeAll();
}

// The card's opening balance on the day after D is its running balance at D.
class OpeningCapture : public CardOutput {
 public:
  bool listsImaginaryNotes() const override { return false; }
  void begin() override {}
  void breakIfFull() override {}
  void blockHeading(const std::string& kode, const std::string&, const std::string& gudang, double opening) override {
    if (opening != 0) balances[{kode, base::trim(gudang)}] = opening;
  }
  void row(const CardEntry&, double) override {}
  void cancelledRow(const CardEntry&, double) override {}
  void notesStart() override {}
  void draftNote(const CardEntry&, double) override {}
  void imaginaryNote(const CardEntry&, const std::string&, double) override {}
  void notesEnd(double, double, double) override {}
  void closing(double, double, double, double) override {}
  void finish() override {}
  Pairs balances;
};

TEST_F(StockReports, IdentitiesHoldOverAGeneratedLedger) {
  const Pairs net = generate(600, 7);
  for (Date d : {Date{2026, 2, 20}, Date{2026, 3, 15}, Date{2026, 4, 1}, Date{2026, 5, 9}}) {
    // Stock per date = the card's running balance at that date.
    ASSERT_TRUE(openCardTables(CardTables::PerWarehouse, 'P'));
    CardRequest card;
    card.fromCode = "G";
    card.toCode = "G";
    card.allWarehouses = true;
    card.start = Date::fromSerial(d.serial() + 1);
    OpeningCapture capture;
    perWarehouseCard(card, capture);
    store::db().closeAll();
    Pairs perDateFigures = perDate(d, 'P');
    for (auto it = perDateFigures.begin(); it != perDateFigures.end();)
      it = it->first.first[0] == 'G' ? std::next(it) : perDateFigures.erase(it);
    EXPECT_EQ(perDateFigures, capture.balances) << base::dateText(d);
  }
  // Closing = opening + the period's movements; the next period opens with it.
  const MutationEntries march = recap({2026, 3, 1}, {2026, 3, 31}, 'P');
  const MutationEntries april = recap({2026, 4, 1}, {2026, 5, 31}, 'P');
  ASSERT_EQ(march.size(), april.size());
  Pairs closing;
  for (size_t i = 0; i < march.size(); ++i) {
    if (!march[i]) continue;
    const MutationRow& r = *march[i];
    const auto& m = r.moves;
    EXPECT_DOUBLE_EQ(r.closing, r.opening + m[kProductionIn] - m[kProductionOut] + m[kTransferIn] - m[kTransferOut] +
                                    m[kBranchIn] - m[kBranchOut] + m[kReturned] - m[kSold] + r.adjustment);
    if (april[i]) {
      EXPECT_EQ(april[i]->opening, r.closing) << r.kode << r.gudang;
      closing[{base::trim(r.kode), base::trim(r.gudang)}] = april[i]->closing;
    }
  }
  for (const auto& [key, q] : closing) EXPECT_EQ(q, net.at(key));

  // The report total is the sum of its rows, over several pages.
  MutationRequest request;
  request.from = {2026, 3, 1};
  request.to = {2026, 3, 31};
  request.perPage = 5;
  MemorySink sink;
  mutationReport(request, march, sink);
  double value = 0;
  for (const auto& e : march)
    if (e) value += e->closing * (100.0 * std::stoi(e->kode.substr(3)));
  const std::string total = sink.pages.back().back().lap;
  EXPECT_EQ(std::stod(total.substr(total.rfind(' '))), value) << total;
  EXPECT_GT(sink.pages.size(), 1u);
}

}  // namespace
}  // namespace bjadi::reports::test
