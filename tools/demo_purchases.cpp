/*
 * Writes the head office's (branch P) purchase and shipment documents straight into the period's
 * header and ledger tables, plus a supplier list and branch order rows in the root tables. A
 * DemoTables opens every table with its index files in its own session and keeps them open until
 * it is destroyed. For each document the header row goes in first, then one ledger row per line,
 * numbered from one. A form beginning with 'K' is treated as a shipment and carries the partner as
 * RELASI; any other carries it as PAJAK, with a purchase-order note on each row. No balance table
 * is opened here.
 */
#include "demo_purchases.h"

#include "demo_tables.h"

#include "base/dates.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {
namespace {

// One document line: MASUK holds the pieces in and KELUAR the pieces out, and HARGA and DISCOUNT
// are copied as they stand into the ledger row.
struct PurchaseLine {
  const char* kode;
  double masuk, keluar, harga, discount;
};

// daysAgo sets both TANGGAL and AUDIT to today minus that many days, and discount goes to the
// header's DISCOUNT.
struct PurchaseDocument {
  const char* form;
  const char* number;
  int daysAgo;
  const char* partner;  // supplier (purchases) or relation (shipments)
  double discount;
  std::vector<PurchaseLine> lines;
};

}  // namespace

void fillPurchasesDemo(const std::filesystem::path& root, const std::string& period, const std::string& nik) {
  using store::Family;
  // The areas taken from it below stay valid only while it lives, because its destructor closes
  // the whole session at the end of the function.
  DemoTables tables(root);
  auto add = DemoTables::add;
  auto table = [&](const char* name) -> dbf::Area& { return tables.table(name); };
  const std::filesystem::path dir = root / period;
  dbf::Area& headers = tables.family(Family::Headers, 'P', dir, "Invoice");
  dbf::Area& ledger = tables.family(Family::Ledger, 'P', dir, "Kartu");
  // A distinct alias keeps branch J's ledger open beside P's in the same session, so each KRCB+
  // row can be mirrored there.
  dbf::Area& branchLedger = tables.family(Family::Ledger, 'J', dir, "KartuJ");
  const Date today = base::today();

  dbf::Area& suppliers = table("SUPLIER");
  add(suppliers, {{"KODE", std::string("S001")}, {"NAMA", std::string("PT KEMASAN PRIMA")}, {"KOTA", std::string("SOLO")}});
  add(suppliers, {{"KODE", std::string("S002")}, {"NAMA", std::string("CV ANEKA BAHAN")}, {"KOTA", std::string("SEMARANG")}});

  // The return RETBL and the shipment KRCB+ carry their pieces in KELUAR, and KRCB- carries them
  // in MASUK, coming back to GD01.
  const PurchaseDocument documents[] = {
      {"BPB", "BPB-000001", 4, "S001", 2, {{"BJ0013", 120, 0, 2000, 5}, {"BJ0014", 60, 0, 2600, 0}}},
      {"BPB", "BPB-000002", 2, "S002", 0, {{"BJ0015", 48, 0, 1800, 0}}},
      {"RETBL", "RTB-000001", 1, "S001", 0, {{"BJ0013", 0, 12, 2000, 5}}},
      {"KRCB+", "KP-0000003", 3, "RPJK", 0, {{"BJ0013", 0, 36, 2000, 0}, {"BJ0014", 0, 24, 2600, 0}}},
      {"KRCB-", "KR-0000001", 1, "RPJK", 0, {{"BJ0014", 6, 0, 2600, 0}}},
  };
  for (const PurchaseDocument& d : documents) {
    const Date day = today.plusDays(-d.daysAgo);
    // Only the first character decides, so "KRCB+" and "KRCB-" give false, while "BPB" and "RETBL"
    // give true.
    const bool purchase = d.form[0] != 'K';
    const std::string partner = d.partner;
    add(headers, {{"FORM", std::string(d.form)}, {"INVOICE", std::string(d.number)}, {"TANGGAL", day},
                  {"GUDANG", std::string("GD01")}, {"KDCB", std::string("PST01")}, {"DISCOUNT", d.discount},
                  {purchase ? "PAJAK" : "RELASI", partner}, {"CODE_ID", std::string("0")}, {"OPERATOR", nik},
                  {"AUDIT", day}, {"CETAK", true}});
    // URUTAN is the position after two spaces, so the second line is written as "  2".
    int urut = 0;
    for (const PurchaseLine& l : d.lines) {
      // NOTA is built from the age of the document: BPB-000001 of four days ago gets "PO-0004",
      // and shipment rows get an empty string.
      add(ledger, {{"FORM", std::string(d.form)}, {"INVOICE", std::string(d.number)},
                   {"URUTAN", "  " + std::to_string(++urut)}, {"KODE", std::string(l.kode)},
                   {"GUDANG", std::string("GD01")}, {"TANGGAL", day}, {"KDCB", std::string("PST01")},
                   {"MASUK", l.masuk}, {"KELUAR", l.keluar}, {"HARGA", l.harga}, {"DISCOUNT", l.discount},
                   {purchase ? "PAJAK" : "RELASI", partner},
                   {"NOTA", std::string(purchase ? "PO-000" + std::to_string(d.daysAgo) : "")},
                   {"CODE_ID", std::string("0")}, {"OPERATOR", nik}, {"AUDIT", day}});
      // The shipment arrived at branch J a day later: nothing of it is in transit.
      if (std::string(d.form) == "KRCB+")
        add(branchLedger, {{"FORM", std::string(d.form)}, {"INVOICE", std::string(d.number)},
                           {"URUTAN", "  " + std::to_string(urut)}, {"KODE", std::string(l.kode)},
                           {"GUDANG", std::string("GJ01")}, {"TANGGAL", day.plusDays(1)},
                           {"KDCB", std::string("PST01")}, {"MASUK", l.keluar}, {"HARGA", l.harga},
                           {"RELASI", partner}, {"CODE_ID", std::string("0")}, {"OPERATOR", nik},
                           {"AUDIT", day.plusDays(1)}});
    }
  }
  // Three branch orders numbered OC-0001 to OC-0003, each dated six days ago for relation RPJ at a
  // flat HARGA of 2500.
  dbf::Area& orders = table("ORDERC");
  const std::pair<const char*, double> ordered[] = {{"BJ0001", 48}, {"BJ0002", 96}, {"BJ0013", 36}};
  int n = 0;
  for (const auto& [kode, pieces] : ordered)
    add(orders, {{"NOMOR", "OC-000" + std::to_string(++n)}, {"ORDER", today.plusDays(-6)},
                 {"KDCB", std::string("PST01")}, {"RELASI", std::string("RPJ")}, {"KODE", std::string(kode)},
                 {"GUDANG", std::string("GD01")}, {"JUMLAH", pieces}, {"HARGA", 2500.0}});
}

}  // namespace bjadi::tools::demo
