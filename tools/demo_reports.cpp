// Demo rows the stock reports group by: the product groups of the demo items
// (their codes' first four characters) and the title of the head office;
// and two shipments of the head office (branch P) to branch J, one received
// there and one still on the way, for the value of goods in transit.
#include "base/dates.h"
#include "demo_data.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {
namespace {

struct Shipment {
  const char* number;
  const char* kode;
  double pieces, harga;
  int sentDaysAgo;
  int receivedDaysAgo;  // 0: not received yet
};

// Header and ledger rows only: the balances are regenerated from the ledger
// once the whole demo is written.
void writeShipments(const std::filesystem::path& period, const std::string& nik) {
  using store::Family;
  dbf::Session s;
  auto open = [&](char branch, Family family, const char* alias) -> dbf::Area& {
    const std::string name = store::familyFile(family, branch);
    s.use(store::fileInDir(period, name, ".dbf").string(), true, alias);
    dbf::Area& a = s.current();
    for (const auto& ix : store::familyIndexes(family, branch))
      a.attachIndex(store::fileInDir(period, ix, ".ntx").string());
    return a;
  };
  auto add = [](dbf::Area& a, const store::FieldList& fields) {
    if (!a.append()) throw dbf::Error(a.path(), "append refused");
    store::writeFields(a, fields);
    a.unlock();
  };
  dbf::Area& headers = open('P', Family::Headers, "Invoice");
  dbf::Area& ledger = open('P', Family::Ledger, "Kartu");
  dbf::Area& branchLedger = open('J', Family::Ledger, "KartuJ");
  const Date today = base::today();
  const Shipment shipments[] = {{"KP-0000001", "BJ0001", 24, 2250, 5, 3}, {"KP-0000002", "BJ0002", 48, 3825, 2, 0}};
  for (const Shipment& sh : shipments) {
    const Date sent = today.plusDays(-sh.sentDaysAgo);
    const store::FieldList common = {{"FORM", std::string("KRCB+")}, {"INVOICE", std::string(sh.number)},
                                     {"KDCB", std::string("PST01")}, {"CODE_ID", std::string("0")},
                                     {"OPERATOR", nik}, {"RELASI", std::string("RPJ")}};
    store::FieldList header = common;
    header.insert(header.end(), {{"TANGGAL", sent}, {"GUDANG", std::string("GD01")}, {"AUDIT", sent},
                                 {"KTR1", std::string("KIRIM KE CABANG J")}, {"CETAK", true}});
    add(headers, header);
    store::FieldList row = common;
    row.insert(row.end(), {{"URUTAN", std::string("  1")}, {"KODE", std::string(sh.kode)},
                           {"GUDANG", std::string("GD01")}, {"TANGGAL", sent}, {"AUDIT", sent},
                           {"KELUAR", sh.pieces}, {"HARGA", sh.harga}, {"KTR", std::string("KIRIM CABANG")}});
    add(ledger, row);
    if (sh.receivedDaysAgo == 0) continue;
    const Date received = today.plusDays(-sh.receivedDaysAgo);
    row = common;
    row.insert(row.end(), {{"URUTAN", std::string("  1")}, {"KODE", std::string(sh.kode)},
                           {"GUDANG", std::string("GJ01")}, {"TANGGAL", received}, {"AUDIT", received},
                           {"MASUK", sh.pieces}, {"HARGA", sh.harga}, {"KTR", std::string("TERIMA DARI PUSAT")}});
    add(branchLedger, row);
  }
  s.closeAll();
}

}  // namespace

void fillReportDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik) {
  dbf::Session s;
  auto open = [&](const char* name) -> dbf::Area& {
    const store::TableDef* def = store::findTable(name);
    s.use(store::fileInDir(root, def->name, ".dbf").string(), true, def->name);
    dbf::Area& a = s.current();
    for (const auto& ix : def->indexes) a.attachIndex(store::fileInDir(root, ix.file, ".ntx").string());
    return a;
  };
  dbf::Area& golong = open("GOLONG");
  const char* groups[][3] = {{"BJ00", "BISKUIT DAN WAFER 1", "  1"}, {"BJ01", "BISKUIT DAN WAFER 2", "  2"},
                             {"BJ02", "BISKUIT DAN WAFER 3", "  3"}};
  // A group the counting demo already made gets its name here, not a second row.
  auto findGroup = [&](const char* code) {
    for (golong.goTop(); !golong.eof(); golong.skip())
      if (golong.str("KODE").compare(0, 4, code) == 0) return true;
    return false;
  };
  for (const auto& g : groups) {
    if (findGroup(g[0])) {
      if (!golong.lockRecord()) throw dbf::Error(golong.path(), "lock refused");
    } else if (!golong.append()) {
      throw dbf::Error(golong.path(), "append refused");
    }
    golong.replace("KODE", g[0]);
    golong.replace("NAMA", g[1]);
    golong.replace("URUTAN", g[2]);
    golong.unlock();
  }
  dbf::Area& setup = open("SETUP");
  for (const char* key : {"KDCB- ", "KDCB-P"}) {
    if (!setup.append()) throw dbf::Error(setup.path(), "append refused");
    setup.replace("SETUP", key);
    setup.replace("KET", "PUSAT");
    setup.unlock();
  }
  s.closeAll();
  writeShipments(root / period, nik);
}

}  // namespace bjadi::tools::demo
