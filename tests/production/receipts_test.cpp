/*
 * Checks how production notes read from the shared MariaDB server are realised into stock.
 * Installation builds the items, warehouses and job-order price table. Realising loads one note's
 * lines, opens the realisation and saves it the way one workstation would. Each test then closes
 * the work areas and compares balances, live ledger rows and header counts, and finishes with the
 * stock consistency check. One test runs two processes that race on the same note.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/value.h"
#include "production/receipt_rules.h"
#include "store/access.h"
#include "store/stock/consistency_check.h"
#include "stock_fixture.h"
#include "support/private_mariadb.h"
#include "support/processes.h"

using namespace bjadi;
using namespace bjadi::production;
using bjadi::testing::sharedMariaDb;

namespace {

// An installation with the note's items and two warehouses.
struct Installation {
  test::StockData data;
  Installation() {
    data.createRootTable("BAC_NPP");
    // Every item starts at 0, so each balance checked later is exactly what the realisations
    // booked.
    for (const char* kode : {"BJ0001", "BJ0002", "BJ0003", "BJ0005"}) data.addItem(kode, 0);
    data.addSetupRow("GUDANGG01", "Gudang 1");
    data.addSetupRow("GUDANGG02", "Gudang 2");
    // The row that gives job order JOS0000001 its remark NPP-17 and its price of 2500, as the
    // loaded-note test expects.
    data.append(data.root(), "BAC_NPP", {{"NO_JOS", std::string("JOS0000001")}, {"NOMOR", std::string("NPP-17")},
                                        {"HARGA", 2500.0}});
  }
  void open() {
    data.openWorkAreas();
    // Opened after the other work areas and with the BAC_NPP2 index; a failed open throws.
    if (!store::BUKAFILE("BAC_NPP", false, 5, "BAC_NPP")) throw std::runtime_error("cannot open BAC_NPP");
    store::db().current().attachIndex("BAC_NPP2");
  }
  // An item with no balance row reads as 0, so a line moved away or never booked checks as 0.
  double stock(const std::string& gudang, const std::string& kode) const { return data.balance(gudang, kode).value_or(0); }
};

// One workstation's realisation of a note, from loading to saving.
struct Realising {
  NoteKind kind;
  std::string number;
  std::vector<NoteLine> lines;
  Date date;
  entry::DocumentNumber docNumber;

  Realising(const std::string& k, const std::string& n) : kind{k}, number(n) {
    sql::Connection db(sharedMariaDb("production").settings());
    lines = readNoteLines(db, kind, number);
    date = openRealisation(kind, number, lines, docNumber);
    for (NoteLine& l : lines)
      if (base::trim(l.warehouse).empty()) l.warehouse = "G01";
  }
  std::optional<std::string> save() {
    // Saves as operator 1001 with default hooks; an empty result means the save was refused.
    return saveRealisation(kind, number, date, lines, "1001", docNumber, {});
  }
};

struct Edit {
  size_t line;
  std::string received, warehouse;  // "" keeps what the line holds
  double quantity;                  // below 0 keeps it
};

}  // namespace

TEST(ProductionReceipts, RealisationRules) {
  struct Case {
    const char* what;
    const char* kind;
    const char* number;
    // Every save in the list reloads the note, so a later save sees what the earlier one booked
    // and books only the change.
    std::vector<std::vector<Edit>> saves;  // each save on the note loaded afresh
    std::vector<std::tuple<const char*, const char*, double>> stock;
    std::vector<std::pair<const char*, double>> rows;  // live ledger rows: URUTAN, MASUK
  };
  const Case cases[] = {
      {"first realisation books every line as produced", "LHP", "LHP0000001", {{}},
       {{"G01", "BJ0001", 120}, {"G01", "BJ0002", 48}}, {{"  1", 120}, {"  2", 48}}},
      {"a different received code books the received code", "LHP", "LHP0000001", {{{0, "BJ0003", "", -1}}},
       {{"G01", "BJ0001", 0}, {"G01", "BJ0003", 120}, {"G01", "BJ0002", 48}}, {{"  1", 120}, {"  2", 48}}},
      {"a line at 0 writes no row, and at 0 later its row goes", "LHP", "LHP0000001",
       {{{1, "", "", 0}}, {{0, "", "", 0}, {1, "", "", 48}}},
       {{"G01", "BJ0001", 0}, {"G01", "BJ0002", 48}}, {{"  2", 48}}},
      {"a line moved to another warehouse leaves the first", "LHP", "LHP0000001", {{}, {{0, "", "G02", 100}}},
       {{"G01", "BJ0001", 0}, {"G02", "BJ0001", 100}, {"G01", "BJ0002", 48}}, {{"  1", 100}, {"  2", 48}}},
      {"a note saved twice in a row is booked once", "LHP", "LHP0000002", {{}, {}},
       {{"G01", "BJ0001", 66}, {"G01", "BJ0003", 30}, {"G01", "BJ0002", 12}},
       {{"  1", 66}, {"  2", 30}, {"  3", 12}}},
      {"a goods note books its total", "NPB", "NPB0000001", {{}}, {{"G01", "BJ0001", 24}, {"G01", "BJ0003", 12}},
       {{"  1", 24}, {"  2", 12}}},
      {"a non-job result note", "LHPN", "LHN0000001", {{}}, {{"G01", "BJ0005", 24}}, {{"  1", 24}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Installation inst;
    inst.open();
    // Each case starts from a fresh Installation, so no case sees another case's stock. Every line
    // must pass lineRefusal and every save must succeed before anything is compared.
    for (const auto& edits : c.saves) {
      Realising r(c.kind, c.number);
      for (const Edit& e : edits) {
        NoteLine& l = r.lines.at(e.line);
        if (!e.received.empty()) l.received = e.received;
        if (!e.warehouse.empty()) l.warehouse = e.warehouse;
        if (e.quantity >= 0) l.quantity = e.quantity;
      }
      for (const NoteLine& l : r.lines) ASSERT_EQ(lineRefusal(l), "");
      ASSERT_TRUE(r.save());
    }
    // Work areas are closed before balances and ledger rows are read back.
    inst.data.closeWorkAreas();
    for (const auto& [gudang, kode, pieces] : c.stock) EXPECT_EQ(inst.stock(gudang, kode), pieces) << gudang << kode;
    const std::string form = NoteKind{c.kind}.form();
    std::vector<std::pair<std::string, double>> live;
    for (const test::LedgerRow& row : inst.data.ledger(form, c.number))
      if (!row.deleted) live.emplace_back(row.urutan, row.masuk);
    std::vector<std::pair<std::string, double>> expected(c.rows.begin(), c.rows.end());
    // Live rows are sorted by URUTAN so that the order they were written in does not matter. One
    // header must remain however many saves there were.
    std::sort(live.begin(), live.end());
    EXPECT_EQ(live, expected);
    EXPECT_EQ(inst.data.headerRecords(form, c.number), 1);
    EXPECT_EQ(store::checkStockConsistency(inst.data.root()), std::vector<std::string>{});
  }
}

TEST(ProductionReceipts, ALoadedNoteShowsWhatWasBookedAndItsJobOrder) {
  Installation inst;
  inst.open();
  {
    Realising first("LHP", "LHP0000001");
    EXPECT_EQ(first.lines.at(0).status(), "Belum Realisasi");
    EXPECT_EQ(first.lines.at(0).remark, base::pad("NPP-17", 20));
    EXPECT_EQ(first.lines.at(0).price, 2500);
    // A changed date and warehouse are saved so that the reload below can show they were kept.
    first.date = Date{2026, 1, 12};
    first.lines.at(1).warehouse = "G02";
    ASSERT_TRUE(first.save());
  }
  Realising again("LHP", "LHP0000001");
  EXPECT_EQ(again.date, (Date{2026, 1, 12}));
  EXPECT_TRUE(again.lines.at(1).realised);
  // The warehouse comes back padded to four characters. Earlier holds the 48 booked by the first
  // save, and the status carries the saved date.
  EXPECT_EQ(again.lines.at(1).warehouse, "G02 ");
  EXPECT_EQ(again.lines.at(1).earlier, 48);
  EXPECT_EQ(again.lines.at(1).status(), "Sudah Realisasi Tg. 12-01-2026");
}

TEST(ProductionReceipts, ALineThatCannotBeBookedIsRefused) {
  Installation inst;
  // The work areas are opened so that lineRefusal can look up items and the G01 and G02 setup
  // rows.
  inst.open();
  struct Case {
    std::string received, warehouse;
    double quantity;
    const char* refusal;
  };
  const Case cases[] = {
      {"BJ0001", "G01", 5, ""},
      {"BJ9999", "G01", 5, "Kode Barang BJ9999 tidak ada"},
      {"", "G01", 5, "Kode Barang harus diisi"},
      {"BJ0001", "    ", 5, "Gudang"},
      {"BJ0001", "G09", 5, "G09"},
      {"BJ0001", "G01", -1, "Jumlah tidak boleh minus"},
      {"BJ9999", "    ", 0, ""},  // nothing booked
  };
  for (const Case& c : cases) {
    NoteLine l;
    l.received = c.received;
    l.warehouse = c.warehouse;
    l.quantity = c.quantity;
    const std::string why = lineRefusal(l);
    SCOPED_TRACE(c.received + "/" + c.warehouse + ": " + why);
    // An empty expected refusal needs an exact empty result; any other only has to appear inside
    // the message.
    if (*c.refusal == 0) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.refusal), std::string::npos);
    }
  }
}

TEST(ProductionReceipts, TwoWorkstationsRealisingOneNoteBookItOnce) {
  sharedMariaDb("production");  // started here, not by each workstation
  Installation inst;
  const std::filesystem::path go = inst.data.root() / "go";
  auto workstation = [&](int id) {
    return bjadi::testing::startProcess([&, id] {
      inst.open();
      Realising r("LHP", "LHP0000002");
      r.lines.at(0).quantity = 60 + id;
      std::ofstream(inst.data.root() / ("ready" + std::to_string(id)));
      while (!std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return r.save() ? 0 : 1;
    });
  };
  const pid_t a = workstation(1), b = workstation(2);
  // The go file is created only after both ready files exist, which makes the two saves race.
  for (const char* ready : {"ready1", "ready2"})
    while (!std::filesystem::exists(inst.data.root() / ready)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::ofstream(go).flush();
  const int ra = bjadi::testing::waitProcess(a), rb = bjadi::testing::waitProcess(b);
  EXPECT_EQ(ra + rb, 1) << "exactly one of the two saves: " << ra << " " << rb;
  const double booked = inst.stock("G01", "BJ0001");
  // BJ0001 holds the winner's quantity: 61 if the first workstation saved, 62 if the second did.
  // BJ0003's 30 and the three live rows are the note as loaded.
  EXPECT_EQ(booked, ra == 0 ? 61 : 62);
  EXPECT_EQ(inst.stock("G01", "BJ0003"), 30);
  int live = 0;
  for (const test::LedgerRow& row : inst.data.ledger("PROD+", "LHP0000002")) live += row.deleted ? 0 : 1;
  EXPECT_EQ(live, 3);
  EXPECT_EQ(inst.data.headerRecords("PROD+", "LHP0000002"), 1);
  EXPECT_EQ(store::checkStockConsistency(inst.data.root()), std::vector<std::string>{});

  // The refused workstation opens the note again and corrects it: the
  // difference only is booked.
  inst.open();
  Realising again("LHP", "LHP0000002");
  // The reload sees the booked 61 or 62, and saving 50 books only the difference, which leaves the
  // balance at exactly 50.
  again.lines.at(0).quantity = 50;
  ASSERT_TRUE(again.save());
  inst.data.closeWorkAreas();
  EXPECT_EQ(inst.stock("G01", "BJ0001"), 50);
}
