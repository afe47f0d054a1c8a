// Delivered pieces of sales orders, confirmed quantities of damaged-goods
// notes from the issue records, and customer block marks.
#include "maintenance/derived_generation.h"
#include "regeneration_fixture.h"

namespace bjadi::test {
namespace {

// Opens a root-directory table under the given alias and attaches every index the catalogue lists
// for it, all taken from the root directory.
void openExtra(const StockData& data, const std::string& table, const std::string& alias) {
  ASSERT_TRUE(store::BUKAFILE(table, false, 5, alias, data.root().string()));
  for (const auto& ix : store::findTable(table)->indexes)
    store::db().current().attachIndex(store::fileInDir(data.root(), ix.file, ".ntx").string());
}

// Opens a private session on the table file and visits each record from top to bottom in record
// order, independent of the shared work areas.
template <class F>
void eachRecord(const std::filesystem::path& dir, const std::string& table, F visit) {
  dbf::Session s;
  s.use(store::fileInDir(dir, table, ".dbf").string(), false, "R");
  for (s.current().goTop(); !s.current().eof(); s.current().skip()) visit(s.current());
}

// SO1's delivery notes SJ1 and SJ2 took out 10 and 4 of A100, so its KIRIM becomes 14. B200 has no
// ledger rows and drops from 5 to 0. SO2 has no notes and stays 0. SJ3 names no order, so its 7 is
// not counted. That makes two changed lines: 99 → 14 and 5 → 0.
TEST(DerivedGeneration, OrderLinesGetWhatTheirDeliveryNotesTookOut) {
  StockData data;
  data.createRootTable("ORDER");
  appendRows(data.root(), "ORDER",
             {{{"NOMOR", std::string("SO1")}, {"KODE", std::string("A100")}, {"KIRIM", 99.0}},
              {{"NOMOR", std::string("SO1")}, {"KODE", std::string("B200")}, {"KIRIM", 5.0}},
              {{"NOMOR", std::string("SO2")}, {"KODE", std::string("A100")}}});
  appendRows(data.period(), "INVOICE",
             {{{"FORM", std::string("JUAL+")}, {"INVOICE", std::string("SJ1")}, {"NOMOR", std::string("SO1")}},
              {{"FORM", std::string("JUAL+")}, {"INVOICE", std::string("SJ2")}, {"NOMOR", std::string("SO1")}},
              {{"FORM", std::string("JUAL+")}, {"INVOICE", std::string("SJ3")}}});
  auto row = [](const char* sj, const char* kode, double keluar) {
    return store::FieldList{{"FORM", std::string("JUAL+")}, {"INVOICE", std::string(sj)}, {"KODE", std::string(kode)},
                            {"KELUAR", keluar}};
  };
  appendRows(data.period(), "KSTOCK", {row("SJ1", "A100", 10), row("SJ2", "A100", 4), row("SJ3", "A100", 7)});
  data.openWorkAreas();
  openExtra(data, "ORDER", "ORDER");
  EXPECT_EQ(maintenance::generateOrderDeliveries(), 2u);
  EXPECT_EQ(maintenance::generateOrderDeliveries(), 0u);  // again: nothing changes
  data.closeWorkAreas();
  std::vector<double> kirim;
  eachRecord(data.root(), "ORDER", [&](dbf::Area& a) { kirim.push_back(a.num("KIRIM")); });
  EXPECT_EQ(kirim, (std::vector<double>{14, 0, 0}));
}

// The issue record for note 0000000007 with URUT 2 (DEBET 9) matches the ledger row with URUTAN "
// 2". That row's KELUAR becomes 9, while row "  1" stays 0. Note 0000000008 has no invoice and is
// ignored. The invoice's NOMOR is then marked as realised, which is why a second call finds
// nothing. The G01 balance of 70 stays unchanged.
TEST(DerivedGeneration, IssueRecordsConfirmOpenNotesOnceWithoutMovingStock) {
  StockData data;
  data.createRootTable("KWIP");
  data.addItem("A100", 100);
  data.addBalance("G01", "A100", 70);
  appendRows(data.period(), "INVOICE", {{{"FORM", std::string("PRODR")}, {"INVOICE", std::string("0000000007")}}});
  auto row = [](const char* urut, double cqty) {
    return store::FieldList{{"FORM", std::string("PRODR")}, {"INVOICE", std::string("0000000007")},
                            {"URUTAN", std::string(urut)}, {"KODE", std::string("A100")},
                            {"GUDANG", std::string("G01")}, {"TANGGAL", Date{2026, 1, 3}}, {"C_QTY", cqty}};
  };
  appendRows(data.period(), "KSTOCK", {row("  1", 20), row("  2", 10)});
  appendRows(data.root(), "KWIP",
             {{{"FORM", std::string("MTAGJ")}, {"NOMOR", std::string("0000000007")}, {"URUT", 2.0}, {"DEBET", 9.0}},
              {{"FORM", std::string("MTAGJ")}, {"NOMOR", std::string("0000000008")}, {"URUT", 1.0}, {"DEBET", 5.0}}});
  data.openWorkAreas();
  openExtra(data, "KWIP", "KWIP");
  EXPECT_EQ(maintenance::generateDamagedIssues(), 1u);
  EXPECT_EQ(maintenance::generateDamagedIssues(), 0u);  // the note is realised now
  data.closeWorkAreas();
  std::vector<double> keluar;
  eachRecord(data.period(), "KSTOCK", [&](dbf::Area& a) { keluar.push_back(a.num("KELUAR")); });
  EXPECT_EQ(keluar, (std::vector<double>{0, 9}));
  std::string nomor;
  eachRecord(data.period(), "INVOICE", [&](dbf::Area& a) { nomor = a.str("NOMOR"); });
  EXPECT_EQ(nomor.substr(0, 15), "SUDAH REALISASI");
  EXPECT_EQ(data.balance("G01", "A100"), 70);
}

// Only C002 is both blocked and a customer, so the count is 1 and its TEMPO3 becomes 1. C999 has
// no RELASI record, and C001 keeps 30.
TEST(DerivedGeneration, BlockMarksReachTheListedCustomers) {
  StockData data;
  data.createRootTable("RELASI");
  data.createRootTable("DBLOKIR");
  appendRows(data.root(), "RELASI", {{{"RELASI", std::string("C001")}, {"TEMPO3", 30.0}},
                                     {{"RELASI", std::string("C002")}, {"TEMPO3", 30.0}}});
  appendRows(data.root(), "DBLOKIR", {{{"RELASI", std::string("C002")}, {"BLOKIR", 1.0}},
                                      {{"RELASI", std::string("C999")}, {"BLOKIR", 1.0}}});
  // No fixture work areas are opened here. Only the two tables this call needs are opened, from
  // the root directory.
  store::db().closeAll();
  openExtra(data, "RELASI", "Relasi");
  openExtra(data, "DBLOKIR", "DBLOKIR");
  EXPECT_EQ(maintenance::applyCustomerBlocks(), 1u);
  store::db().closeAll();
  std::vector<double> tempo;
  eachRecord(data.root(), "RELASI", [&](dbf::Area& a) { tempo.push_back(a.num("TEMPO3")); });
  EXPECT_EQ(tempo, (std::vector<double>{30, 1}));
}

}  // namespace
}  // namespace bjadi::test
