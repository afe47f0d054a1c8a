/*
 * Checks how material requests are issued from warehouse G01 against its opening stock. Warehouse
 * writes that stock and the setup rows. RealisingRequest reads a request's lines from the shared
 * MariaDB server and saves them, keeping any refusal the save hook reports. The tests cover the
 * issued quantity being capped by what is still open and by the stock, document numbering, the
 * history of a line and two processes racing on one request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/value.h"
#include "production/request_rules.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "support/private_mariadb.h"
#include "support/processes.h"

using namespace bjadi;
using namespace bjadi::production;
using bjadi::testing::sharedMariaDb;

namespace {

struct Warehouse {
  test::StockData data;
  Warehouse() {
    data.addOpeningStock("G01", "BJ0001", 100);
    data.addOpeningStock("G01", "BJ0002", 50);
    data.addOpeningStock("G01", "BJ0003", 3);
    data.addSetupRow("GUDANGG01", "Gudang 1");
    data.addSetupRow("REALPMBBJ", "5");
    data.addSetupRow("REALPMBJN", "0");
  }
  // The G01 balance of an item, or 0 if it has no balance row.
  double stock(const std::string& kode) const { return data.balance("G01", kode).value_or(0); }
};

struct RealisingRequest {
  std::string kind;
  std::vector<RequestLine> lines;
  entry::DocumentNumber docNumber;
  std::string refusal;

  // Reading the request against G01 fills each line's proposed quantity, which the tests may
  // change before saving.
  RealisingRequest(const std::string& k, const std::string& number) : kind(k) {
    sql::Connection db(sharedMariaDb("production").settings());
    lines = readRequest(db, kind, number, "G01");
  }
  std::optional<std::string> save() {
    store::MovementSaveHooks hooks;
    hooks.refuse = [this](const std::string& why) { refusal = why; };
    // The date is fixed at 10-12-2026 and the operator is 1001. The result is the new document
    // number, or nullopt after a refusal.
    return saveRequestRealisation(kind, Date{2026, 12, 10}, "G01", lines, "1001", docNumber, hooks);
  }
};

}  // namespace

TEST(ProductionRequests, ARequestIsIssuedUpToWhatIsOpenAndWhatIsInStock) {
  Warehouse w;
  w.data.openWorkAreas();
  {
    RealisingRequest first("PMBBJ", "PMB0000001");
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_EQ(first.lines[0].quantity, 12);
    EXPECT_EQ(first.lines[1].quantity, 6);
    // Issuing 4 of 6 leaves 2 open on the second line, which the next load proposes.
    first.lines[1].quantity = 4;  // part of the second line now
    EXPECT_EQ(first.save(), "0000000006");
  }
  {
    RealisingRequest second("PMBBJ", "PMB0000001");
    EXPECT_EQ(second.lines[0].realisedBefore, 12);
    EXPECT_EQ(second.lines[0].quantity, 0);  // fully realised: nothing is written for it
    EXPECT_EQ(second.lines[1].realisedBefore, 4);
    EXPECT_EQ(second.lines[1].quantity, 2);
    EXPECT_EQ(second.save(), "0000000007");
  }
  {
    // Beyond the request: refused under the save lock, nothing written.
    RealisingRequest third("PMBBJ", "PMB0000001");
    third.lines[1].quantity = 1;
    // The second line has 4 + 2 = 6 issued, so 1 more is over the request.
    EXPECT_EQ(third.save(), std::nullopt);
    EXPECT_NE(third.refusal.find("PMB PMB0000001 baris 2"), std::string::npos) << third.refusal;
  }
  {
    // The history of a line: every earlier realisation, in order.
    const std::vector<EarlierIssue> issues = earlierIssues("PMB0000001", 2);
    ASSERT_EQ(issues.size(), 2u);
    EXPECT_EQ(base::trim(issues[0].document), "0000000006");
    EXPECT_EQ(issues[0].quantity, 4);
    EXPECT_EQ(base::trim(issues[1].document), "0000000007");
    EXPECT_EQ(issues[1].quantity, 2);
    EXPECT_EQ(base::trim(issues[1].item), "BJ0002");
  }
  {
    // Limited to the stock of the warehouse.
    RealisingRequest nonJob("PMBJN", "PMN0000001");
    ASSERT_EQ(nonJob.lines.size(), 1u);
    // The non-job request is proposed only the 3 pieces G01 holds.
    EXPECT_EQ(nonJob.lines[0].quantity, 3);
    EXPECT_EQ(nonJob.save(), "0000000001");
  }
  w.data.closeWorkAreas();
  // BJ0001: 100 - 12 = 88. BJ0002: 50 - 4 - 2 = 44. BJ0003: 3 - 3 = 0.
  EXPECT_EQ(w.stock("BJ0001"), 88);
  EXPECT_EQ(w.stock("BJ0002"), 44);
  EXPECT_EQ(w.stock("BJ0003"), 0);
  const std::vector<test::LedgerRow> rows = w.data.ledger("PROD-", "0000000006");
  // Document 0000000006 wrote both lines. Its second row holds the 4 issued, under URUTAN "  2".
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].urutan, "  2");
  EXPECT_EQ(rows[1].keluar, 4);
  EXPECT_EQ(w.data.headerRecords("PROD-", "0000000007"), 1);
  EXPECT_EQ(store::checkStockConsistency(w.data.root()), std::vector<std::string>{});
}

TEST(ProductionRequests, TwoWorkstationsRealisingOneRequestIssueItOnce) {
  sharedMariaDb("production");
  Warehouse w;
  const std::filesystem::path go = w.data.root() / "go";
  auto workstation = [&](int id) {
    // Both children load the request before either saves, so each proposes the full 12 and 6. Only
    // one save may succeed.
    return bjadi::testing::startProcess([&, id] {
      w.data.openWorkAreas();
      RealisingRequest r("PMBBJ", "PMB0000001");
      std::ofstream(w.data.root() / ("ready" + std::to_string(id)));
      while (!std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return r.save() ? 0 : 1;
    });
  };
  const pid_t a = workstation(1), b = workstation(2);
  for (const char* ready : {"ready1", "ready2"})
    while (!std::filesystem::exists(w.data.root() / ready)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ofstream(go).flush();
  const int ra = bjadi::testing::waitProcess(a), rb = bjadi::testing::waitProcess(b);
  EXPECT_EQ(ra + rb, 1) << ra << " " << rb;
  // One issue alone is booked: 100 - 12 and 50 - 6.
  EXPECT_EQ(w.stock("BJ0001"), 88);
  EXPECT_EQ(w.stock("BJ0002"), 44);
  EXPECT_EQ(store::checkStockConsistency(w.data.root()), std::vector<std::string>{});
}
