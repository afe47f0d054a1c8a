/*
 * Fills the damaged-goods and sales-side demo. In the period directory it writes an opening
 * balance for twenty items in GD01, two damaged-goods notes in the head office's ledger and header
 * tables, and a return to production in the unsuffixed tables. Under the root it writes a counter,
 * a KWIP row, three customers with two order lines each, and a block-list entry. The header and
 * row lambdas build rows as Fill callbacks that addRows writes, each call opening its table
 * afresh. Stock is regenerated at the end so balances and item totals follow from these rows.
 */
#include "demo_damaged.h"

#include <functional>
#include <stdexcept>

#include "access/operator_record.h"
#include "access/passhash.h"
#include "base/dates.h"
#include "maintenance/stock_regeneration.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {
namespace fs = std::filesystem;
namespace {

using Fill = std::function<void(dbf::Area&)>;

// Appends rows to a catalogue table (opened exclusively, every index attached).
void addRows(const fs::path& dir, const std::string& name, const std::vector<Fill>& rows) {
  // An unknown table name throws before any file is opened. Each call uses its own session under
  // the alias DEMO.
  const store::TableDef* def = store::findTable(name);
  if (!def) throw std::runtime_error("unknown table " + name);
  dbf::Session s;
  s.use(store::fileInDir(dir, def->name, ".dbf").string(), true, "DEMO");
  dbf::Area& a = s.current();
  for (const auto& ix : def->indexes) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  for (const auto& fill : rows) {
    if (!a.append()) throw dbf::Error(a.path(), "append refused");
    fill(a);
    a.unlock();
  }
}

// Item codes are BJ followed by i zero-padded to four digits, e.g. 3 becomes BJ0003. This expects
// i to have at most four digits.
std::string code(int i) {
  std::string n = std::to_string(i);
  return "BJ" + std::string(4 - n.size(), '0') + n;
}

}  // namespace

void fillDamagedGoodsDemo(const fs::path& root, const std::string& period, const std::string& adminNik,
                          const std::string& password) {
  const fs::path dir = root / period;
  const Date today = base::today();
  // Opening-balance (SAWAL) rows are dated TGLAWAL of today, and every other form is dated today.
  const Date opening = base::TGLAWAL(today);
  // header and row return closures that copy their arguments, so the rows can be built here and
  // run later inside addRows.
  auto header = [&](std::string form, std::string number, std::string wh, std::string op, std::string nomor,
                    std::string note) -> Fill {
    return [=](dbf::Area& a) {
      a.replace("FORM", form);
      a.replace("INVOICE", number);
      a.replace("TANGGAL", form == "SAWAL" ? opening : today);
      a.replace("GUDANG", wh);
      a.replace("KDCB", "PST01");
      a.replace("OP", op);
      a.replace("NOMOR", nomor);
      a.replace("KTR1", note);
      a.replace("CODE_ID", "0");
      a.replace("OPERATOR", adminNik);
      a.replace("AUDIT", today);
    };
  };
  auto row = [&](std::string form, std::string number, int urut, int item, std::string wh, double in, double out,
                 double handed, std::string op, std::string ktr) -> Fill {
    return [=](dbf::Area& a) {
      a.replace("FORM", form);
      a.replace("INVOICE", number);
      // URUTAN is right-aligned in three characters: 1 becomes "  1" and 12 becomes " 12".
      a.replace("URUTAN", std::string(urut < 10 ? "  " : " ") + std::to_string(urut));
      a.replace("KODE", code(item));
      a.replace("GUDANG", wh);
      a.replace("TANGGAL", form == "SAWAL" ? opening : today);
      a.replace("KDCB", "PST01");
      a.replace("MASUK", in);
      a.replace("KELUAR", out);
      a.replace("C_QTY", handed);
      // I_PCS sums received, issued and handed-over quantities, e.g. 0 + 0 + 30 = 30 on note
      // 0000000002.
      a.replace("I_PCS", in + out + handed);
      a.replace("HARGA", 2500.0);
      a.replace("OP", op);
      a.replace("KTR", ktr);
      a.replace("CODE_ID", "0");
      a.replace("OPERATOR", adminNik);
      a.replace("AUDIT", today);
    };
  };
  // Head office (branch P): opening stock in GD01, two damaged-goods notes,
  // the first already confirmed by production.
  std::vector<Fill> ledgerP, headersP;
  headersP.push_back(header("SAWAL", "0000000001", "GD01", "P+", "", "SALDO AWAL"));
  // Items BJ0001 to BJ0020 each open with 240 in GD01.
  for (int i = 1; i <= 20; ++i) ledgerP.push_back(row("SAWAL", "0000000001", i, i, "GD01", 240, 0, 0, "P+", "SALDO AWAL"));
  headersP.push_back(header("PRODR", "0000000001", "GD01", "P-", "SUDAH REALISASI", "KEMASAN RUSAK"));
  // Confirmed note 0000000001 issues 24 of BJ0001 and 12 of BJ0002 and records both as handed
  // over. Unconfirmed note 0000000002 records 30 of BJ0003 as handed over and issues nothing.
  ledgerP.push_back(row("PRODR", "0000000001", 1, 1, "GD01", 0, 24, 24, "P+", "Retur WIP"));
  ledgerP.push_back(row("PRODR", "0000000001", 2, 2, "GD01", 0, 12, 12, "P+", "Retur WIP"));
  headersP.push_back(header("PRODR", "0000000002", "GD01", "P-", "", "BASAH"));
  ledgerP.push_back(row("PRODR", "0000000002", 1, 3, "GD01", 0, 0, 30, "P+", "Retur WIP"));
  addRows(dir, "STOCKKP", ledgerP);
  addRows(dir, "STOCKIP", headersP);
  // NPBJRWIP is set to 2, the last PRODR note number written above.
  addRows(root, "SETUP", {[](dbf::Area& a) {
                            a.replace("SETUP", "NPBJRWIP");
                            a.replace("KET", "2");
                          }});
  // The KWIP row debits the same 30 of BJ0003 under number 0000000002 in GD01.
  addRows(root, "KWIP", {[&](dbf::Area& a) {
                           a.replace("FORM", "MTAGJ");
                           a.replace("NOMOR", "0000000002");
                           a.replace("URUT", 1);
                           a.replace("DEBET", 30.0);
                           a.replace("KODE", code(3));
                           a.replace("GUDANG", "GD01");
                           a.replace("TANGGAL", today);
                         }});
  // A return to production from GD01 (unsuffixed tables).
  addRows(dir, "INVOICE", {header("PROD-", "RP-0001", "GD01", "P-", "", "BAGIAN PACKING")});
  addRows(dir, "KSTOCK", {row("PROD-", "RP-0001", 1, 5, "GD01", 0, 48, 0, "P-", ""),
                          row("PROD-", "RP-0001", 2, 6, "GD01", 0, 24, 0, "P-", "")});
  // Customers, one of them on the block list, and their sales orders.
  const char* names[] = {"TOKO MAKMUR JAYA", "UD SUMBER REJEKI", "CV ANEKA PANGAN"};
  std::vector<Fill> customers, orders;
  for (int i = 0; i < 3; ++i) {
    // Customers C001 to C003 each get order SO-001 to SO-003 with items 10i+1 and 10i+2, for 120
    // and 240 units at 2500. For example, C002 orders BJ0011 and BJ0012.
    const std::string rel = "C00" + std::to_string(i + 1);
    customers.push_back([=](dbf::Area& a) {
      a.replace("RELASI", rel);
      a.replace("NAMA", names[i]);
      a.replace("KOTA", "SOLO");
      a.replace("TEMPO3", 30);
    });
    for (int k = 1; k <= 2; ++k)
      orders.push_back([=](dbf::Area& a) {
        a.replace("NOMOR", "SO-00" + std::to_string(i + 1));
        a.replace("TANGGAL", today);
        a.replace("RELASI", rel);
        a.replace("KODE", code(10 * i + k));
        a.replace("GUDANG", "GD01");
        a.replace("JUMLAH", 120.0 * k);
        a.replace("HARGA", 2500.0);
      });
  }
  addRows(root, "RELASI", customers);
  addRows(root, "ORDER", orders);
  // C003 is the customer on the block list.
  addRows(root, "DBLOKIR", {[](dbf::Area& a) {
                              a.replace("RELASI", "C003");
                              a.replace("BLOKIR", 1);
                            }});
  // The balances and item totals these rows call for.
  maintenance::RegenerationRequest request{root, dir, store::tableBranches(), {}, true};
  maintenance::regenerateStock(request);
}

}  // namespace bjadi::tools::demo
