/*
 * Fills an installation just made by `init` with demo rows. It reads the period directory from the
 * default LOGSETUP row, appends setup, department, company, employee and operator rows, then fills
 * three branch table sets with opening balances and warehouse transfers, and writes the item
 * master last. Each table is opened through Table, which closes its alias when the object leaves
 * scope, so the braced blocks decide which tables are open together. Balances are summed in memory
 * while ledger rows are written and only then appended to the stock table. Per-item totals over
 * every set become MASTBRJ's JUMLAH, so the sets must be filled before the master.
 */
#include "demo_data.h"

#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "access/operator_record.h"
#include "access/passhash.h"
#include "base/dates.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {
namespace fs = std::filesystem;
namespace {

// One catalogue table opened exclusively with every index attached.
class Table {
 public:
  // Throws runtime_error for a name the catalogue lacks. The area is opened under the catalogue's
  // own name as alias and taken from s.current() straight after use, so it relies on use making
  // the new area current.
  Table(dbf::Session& s, const fs::path& dir, const std::string& name) : s_(s) {
    const store::TableDef* def = store::findTable(name);
    if (!def) throw std::runtime_error("unknown table " + name);
    s.use(store::fileInDir(dir, def->name, ".dbf").string(), true, def->name);
    area_ = &s.current();
    for (const auto& ix : def->indexes) area_->attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  }
  // Closing by alias on destruction is why people and fillTableSet wrap tables in braces: a table
  // is released as soon as its block ends.
  ~Table() { s_.close(area_->alias()); }
  dbf::Area& operator*() { return *area_; }
  dbf::Area* operator->() { return area_; }
  // Appends one record, lets `fill` set its fields and then unlocks it; a refused append throws
  // dbf::Error naming the file.
  void add(const std::function<void(dbf::Area&)>& fill) {
    if (!area_->append()) throw dbf::Error(area_->path(), "append refused");
    fill(*area_);
    area_->unlock();
  }

 private:
  dbf::Session& s_;
  dbf::Area* area_;
};

// Left-pads with zeros to `width`, e.g. num(7, 4) is "0007"; a number already that wide or wider
// comes back unchanged, e.g. num(123, 2) is "123".
std::string num(int v, int width) {
  std::string s = std::to_string(v);
  return std::string(width > static_cast<int>(s.size()) ? width - s.size() : 0, '0') + s;
}

// Scans LOGSETUP from the top for the first row whose DEFAULT is true and throws if there is none.
// LOGEDPATH, with trailing blanks cut, is returned as the period directory name beneath root.
std::string defaultPeriod(dbf::Session& s, const fs::path& root, const Date& today) {
  Table log(s, root, "LOGSETUP");
  log->goTop();
  while (!log->eof() && !log->logical("DEFAULT")) log->skip(1);
  if (log->eof()) throw std::runtime_error("LOGSETUP has no default row");
  std::string period = log->str("LOGEDPATH");
  while (!period.empty() && period.back() == ' ') period.pop_back();
  // Limit date today; seven days after it and thirty-one before it allowed.
  Date monthEnd{today.year, today.month, Date::daysInMonth(today.year, today.month)};
  log->lockRecord();
  // BUDGET is DTOC(today) followed by DTOC of the month's last day (day 30 in a 30-day month) and
  // the fixed text; the record is locked around the replace.
  log->replace("BUDGET", base::DTOC(today) + base::DTOC(monthEnd) + "    7 31  0   0");
  log->unlock();
  return period;
}

void setupRows(dbf::Session& s, const fs::path& root) {
  Table t(s, root, "SETUP");
  auto row = [&](const std::string& key, const std::string& ket) {
    t.add([&](dbf::Area& a) {
      a.replace("SETUP", key);
      a.replace("KET", ket);
    });
  };
  const char* stp[] = {"PT SINAR JAYA ABADI",
                       "JL. RAYA SOLO - SRAGEN KM 7, KARANGANYAR",
                       "NPWP 01.234.567.8-532.000",
                       "PKP 12-01-2010",
                       "SOLO",
                       "BUDI SANTOSO",
                       "HARTONO",
                       "KEPALA GUDANG",
                       "GL",
                       "PIUTANG",
                       "SOLO",
                       "EFAKTUR"};
  // Twelve rows keyed by the prefix plus "01" to "12", one per element of stp in order; the loop
  // bound must match stp's size.
  for (int i = 0; i < 12; ++i) row("\xE0SET1" + num(i + 1, 2), stp[i]);
  // Branch document codes (positions 1-6) and the last transfer number (from 30).
  const std::pair<const char*, const char*> branches[] = {{" ", "PST01"}, {"P", "PST01"}, {"J", "JKT01"}, {"S", "SBY01"}};
  // Both the blank branch and branch P get PST01.
  for (auto [letter, code] : branches) {
    std::string ket = code;
    // The value is the code padded with blanks to 29 characters plus ten zeros, 39 characters in
    // all, so the zeros begin at position 30.
    ket.resize(29, ' ');
    row(std::string("CABANG") + letter, ket + "0000000000");
  }
  row("MENIT", "5");
  row("SAVER", "Barang Jadi");
  row("SALAH9", "Data belum disimpan, batal (Y/T)");
  row("GDG", "GUDANG");
  row("CBNGGDG", std::string(10, ' ') + "GUDANG PUSAT");
  row("ADM", "ADMINISTRASI");
  row("CBNGADM", std::string(10, ' ') + "ADMINISTRASI PENJUALAN");
  // Items allowed below zero: one code, and every code beginning "BJ019".
  row("BJ0200", "");
  row("BJ019", "");
}

// One demo person. `left` makes people write a TG_OUT date 40 days back; `role` is only passed on
// in the returned DemoOperator.
struct Person {
  std::string nik, name, dept, branch;
  bool left;
  std::string level, codes, warehouse;  // empty level: no operator record
  std::string role;
};

// Everyone of the demo but the administrator, whose NIK is chosen.
const std::vector<Person>& staff() {
  static const std::vector<Person> list = {
      {"2001", "SUTRISNO", "GDG", " ", false, "4", "MGrL", "GD0", "staf gudang GD01-GD04 (mutasi, realisasi, laporan)"},
      {"2002", "WAHYUNI", "GDG", " ", false, "2", "ML", "GD01", "staf gudang GD01, laporan saja"},
      {"3001", "RUDI HARTANTO", "JKT", "J", false, "4", "MGrL", "", "operator cabang J (gudang GJ01, GJ02)"},
      {"6001", "DWI LESTARI", "GDG", "P", false, "4", "MGrL", "", "staf gudang pusat (cabang P: NPBJR)"},
      {"4001", "SLAMET RIYADI", "GDG", " ", true, "3", "MGL", "GD02", "sudah keluar, tidak bisa masuk"},
      {"5001", "AGUS PRASETYO", "GDG", " ", false, "", "", "", ""},
      {"5002", "JOKO WIDODO S", "GDG", " ", false, "", "", "", ""},
  };
  return list;
}

// Appends MASTCOS departments and two GENERAL rows, then a KARYAWAN row for the administrator and
// each staff member, plus a TRANSAK operator row for each person with a level. Every operator gets
// the same hashed `password`.
std::vector<DemoOperator> people(dbf::Session& s, const fs::path& root, const std::string& adminNik,
                                 const std::string& password, const Date& today) {
  {
    Table c(s, root, "MASTCOS");
    const std::pair<const char*, const char*> depts[] = {{"EDP", "EDP / SISTEM INFORMASI"}, {"GDG", "GUDANG BARANG JADI"},
                                                         {"ADM", "ADMINISTRASI PENJUALAN"}, {"ACC", "AKUNTANSI"},
                                                         {"PRD", "PRODUKSI"},              {"JKT", "CABANG JAKARTA"}};
    for (auto [k, n] : depts) c.add([&](dbf::Area& a) {
        a.replace("KODE", k);
        a.replace("NAMA", n);
      });
  }
  {
    // The company a production return names: element 1 its address, 2 its name.
    Table g(s, root, "GENERAL");
    // The key is byte 178 followed by "CODE0   " and then n+1, so the two rows end in "1" and "2".
    const std::string id = std::string(1, char(178)) + "CODE0   ";
    const char* company[] = {"JL. INDUSTRI 7", "PT SINAR JAYA ABADI"};
    for (int n = 0; n < 2; ++n) g.add([&](dbf::Area& a) {
        a.replace("SETUP", id + std::to_string(n + 1));
        a.replace("KET", company[n]);
      });
  }
  // The administrator is placed first, so its records come first and it heads the returned
  // operators.
  std::vector<Person> list = {{adminNik, "ADMINISTRATOR", "EDP", " ", false, "9",
                               "\\M\\MOC\\COST\\ACCMGrLIPREDP\\EDP", "", "administrator (semua menu, operator)"}};
  list.insert(list.end(), staff().begin(), staff().end());
  std::vector<DemoOperator> operators;
  // KARYAWAN and TRANSAK stay open together for the loop and are destroyed in reverse order,
  // TRANSAK first.
  Table k(s, root, "KARYAWAN");
  Table t(s, root, "TRANSAK");
  for (const auto& p : list) {
    k.add([&](dbf::Area& a) {
      a.replace("NIK", p.nik);
      a.replace("NAMA", p.name);
      a.replace("DEPT", p.dept);
      a.replace("CABANG", p.branch);
      // Only 4001 has `left` set, so only it gets TG_OUT.
      if (p.left) a.replace("TG_OUT", today.plusDays(-40));
    });
    // 5001 and 5002 get an employee row only; the driver memo in demo_dispatch names 5001 as its
    // driver.
    if (p.level.empty()) continue;
    t.add([&](dbf::Area& a) {
      a.replace("NIK", p.nik);
      access::writeOperator(a, {p.nik, p.name, p.branch, p.dept, p.level, p.codes, p.warehouse},
                            access::hashPassword(password));
    });
    operators.push_back({p.nik, p.name, p.role});
  }
  return operators;
}

// `dos` is the number of pieces the ledger rows divide by to count boxes; `pak` goes to MASTBRJ's
// PAK.
struct Item {
  std::string code, name;
  int dos, pak;
  double price;
};

// Makes 200 items coded BJ0001 to BJ0200. The kind changes every item, the taste every 5 items and
// the pack every 40. For i=47: KUKIS (47%5=2), KEJU ((47/5)%8=1), 200 GR ((47/40)%5=1). That gives
// dos 12 and pak 4, and the price is 2500+250*(329%40=9) = 4750, under code BJ0048. Prices range
// from 2500 to 12250.
std::vector<Item> items() {
  const char* kinds[] = {"BISKUIT", "WAFER", "KUKIS", "KRAKER", "ROTI KERING"};
  const char* tastes[] = {"COKLAT", "KEJU", "STROBERI", "VANILA", "KACANG", "SUSU", "PANDAN", "DURIAN"};
  const char* packs[] = {"100 GR", "200 GR", "300 GR", "KALENG 500 GR", "SACHET 25 GR"};
  const int dos[] = {24, 12, 48, 6, 60}, pak[] = {6, 4, 12, 1, 10};
  std::vector<Item> out;
  for (int i = 0; i < 200; ++i) {
    int kind = i % 5, taste = (i / 5) % 8, pack = (i / 40) % 5;
    out.push_back({"BJ" + num(i + 1, 4), std::string(kinds[kind]) + " " + tastes[taste] + " " + packs[pack], dos[pack],
                   pak[pack], 2500.0 + 250.0 * ((i * 7) % 40)});
  }
  return out;
}

// One branch's table set of the demo: its balance, ledger and header
// tables, document code and warehouses; `items` of the item list get stock.
struct TableSet {
  std::string stock, ledger, headers, kdcb;
  std::vector<std::string> warehouses;
  // Only the first `items` items get balances, e.g. 40 means BJ0001 to BJ0040.
  size_t items;
};

// The head office set has four warehouses and all 200 items. Branches P and J get two warehouses
// and 40 items each; P shares PST01 and GD01/GD02 with the head office.
std::vector<TableSet> demoTableSets() {
  return {{"STOCK", "KSTOCK", "INVOICE", "PST01", {"GD01", "GD02", "GD03", "GD04"}, 200},
          {"STOCKBP", "STOCKKP", "STOCKIP", "PST01", {"GD01", "GD02"}, 40},
          {"STOCKBJ", "STOCKKJ", "STOCKIJ", "JKT01", {"GJ01", "GJ02"}, 40}};
}

// Opening balances of every item in most warehouses of the set, and two
// transfers from its first warehouse to its second, the second still in
// transit. Returns the ledger lines written; adds the pieces to `totals`.
int fillTableSet(dbf::Session& s, const fs::path& period, const TableSet& set, const std::vector<Item>& list,
                 const std::string& adminNik, const Date& today, std::map<std::string, long>& totals) {
  // Being a std::map, it hands the stock rows over in order of item code, then warehouse.
  std::map<std::pair<std::string, std::string>, long> balance;  // (item, warehouse) -> pieces
  int lines = 0;
  const std::vector<std::string>& warehouses = set.warehouses;
  {
    Table ledger(s, period, set.ledger);
    Table headers(s, period, set.headers);
    const Date opening = base::TGLAWAL(today);
    auto header = [&](const std::string& form, const std::string& number, const std::string& wh,
                      const std::string& other, const char* op, const char* note) {
      headers.add([&](dbf::Area& a) {
        a.replace("FORM", form);
        a.replace("INVOICE", number);
        a.replace("TANGGAL", opening);
        a.replace("GUDANG", wh);
        a.replace("SALES", other);
        a.replace("KDCB", set.kdcb);
        a.replace("OP", op);
        a.replace("KTR1", note);
        a.replace("CODE_ID", "0");
        a.replace("OPERATOR", adminNik);
        a.replace("AUDIT", opening);
      });
    };
    // Besides writing the row, updates the in-memory balance, so the transfers below see the
    // opening balances.
    auto line = [&](const std::string& form, const std::string& number, int urut, const Item& it,
                    const std::string& wh, long in, long out, const char* op, const char* note) {
      ledger.add([&](dbf::Area& a) {
        a.replace("FORM", form);
        a.replace("INVOICE", number);
        // Right-aligns the sequence in three characters: 7 gives "  7", 42 gives " 42", 123 gives
        // "123".
        a.replace("URUTAN", std::string(urut < 10 ? "  " : urut < 100 ? " " : "") + std::to_string(urut));
        a.replace("KODE", it.code);
        a.replace("GUDANG", wh);
        a.replace("TANGGAL", opening);
        a.replace("KDCB", set.kdcb);
        a.replace("MASUK", static_cast<double>(in));
        a.replace("KELUAR", static_cast<double>(out));
        // Splits the moved pieces into whole boxes and leftover pieces by `dos`, e.g. 120 pieces
        // with dos 24 give I_BOX 5 and I_PCS 0.
        a.replace("I_BOX", static_cast<double>((in + out) / it.dos));
        a.replace("I_PCS", static_cast<double>((in + out) % it.dos));
        a.replace("HARGA", it.price);
        a.replace("OP", op);
        a.replace("KTR", note);
        a.replace("CODE_ID", "0");
        a.replace("OPERATOR", adminNik);
        a.replace("AUDIT", opening);
      });
      balance[{it.code, wh}] += in - out;
      ++lines;
    };
    const size_t n = std::min(set.items, list.size());
    for (size_t w = 0; w < warehouses.size(); ++w) {
      // One opening document per warehouse, numbered "0000000001" for the first.
      const std::string number = num(static_cast<int>(w) + 1, 10);
      header("SAWAL", number, warehouses[w], "", "P+", "SALDO AWAL");
      int urut = 0;
      for (size_t i = 0; i < n; ++i) {
        // Each warehouse skips a different quarter of the items: w=0 skips i=3, 7, 11…; w=1 skips
        // i=2, 6, 10….
        if ((i + w) % 4 == 3) continue;
        // Between 5 and 64 boxes, e.g. i=1, w=1 gives (13+7)%60=20, so 25 boxes.
        long boxes = 5 + static_cast<long>((i * 13 + w * 7) % 60);
        line("SAWAL", number, ++urut, list[i], warehouses[w], boxes * list[i].dos, 0, "P+", "SALDO AWAL");
      }
    }
    // The outgoing side has a header naming both warehouses; the incoming
    // side (realisation) has ledger rows only.
    const std::string& from = warehouses[0];
    // Needs at least two warehouses; every set in demoTableSets has them.
    const std::string& to = warehouses[1];
    for (int doc = 1; doc <= 2; ++doc) {
      const std::string number = num(doc, 10);
      header("MTSAG", number, from, to, "M-", "MUTASI GUDANG");
      for (int k = 0; k < 10; ++k) {
        // Document 1 takes items 20 to 29. Document 2 takes items 40 to 49, which wrap to 0 to 9
        // when n is 40.
        const Item& it = list[static_cast<size_t>(doc * 20 + k) % n];
        // Skips an item with less than one box in the source warehouse, e.g. index 23 in GD01,
        // where it had no opening row. operator[] then leaves a zero entry, which still becomes a
        // stock row with JUMLAH 0.
        if (balance[{it.code, from}] < it.dos) continue;
        // Each transfer moves exactly one box. URUTAN keeps k+1, so skipped items leave gaps in
        // the sequence.
        line("MTSAG", number, k + 1, it, from, 0, it.dos, "M-", "MUTASI GUDANG");
        if (doc == 1) line("MTSGD", number, k + 1, it, to, it.dos, 0, "M+", "MUTASI GUDANG");
      }
    }
  }
  // Opened only after the block above has closed the ledger and header tables.
  Table stock(s, period, set.stock);
  for (const auto& [key, qty] : balance) {
    stock.add([&](dbf::Area& a) {
      a.replace("KODE", key.first);
      a.replace("GUDANG", key.second);
      a.replace("JUMLAH", static_cast<double>(qty));
    });
    // The box of document 2 left `from` and never entered `to`, so it is missing from the totals.
    totals[key.first] += qty;
  }
  return lines;
}

// The installation's warehouses: a SETUP row "GUDANG" + code for each.
void warehouseRows(dbf::Session& s, const fs::path& root) {
  // Only the first warehouse code not already present gets a row: GD01 and GD02 are listed by two
  // sets but written once.
  Table t(s, root, "SETUP");
  for (const TableSet& set : demoTableSets())
    for (const std::string& wh : set.warehouses) {
      t->setOrder(1);
      // Order 1 is set again before each seek.
      if (t->seek("GUDANG" + wh)) continue;  // head office and branch P share theirs
      t.add([&](dbf::Area& a) {
        a.replace("SETUP", "GUDANG" + wh);
        // E.g. GJ01 gets "GUDANG GJ01 JAKARTA"; warehouses of PST01 sets get " PUSAT".
        a.replace("KET", "GUDANG " + wh + (set.kdcb == "JKT01" ? " JAKARTA" : " PUSAT"));
      });
    }
}

}  // namespace

// Searches only the built-in staff list; the administrator chosen by the caller is not in it.
bool isStaffNik(const std::string& nik) {
  for (const Person& p : staff())
    if (p.nik == nik) return true;
  return false;
}

DemoSummary fillDemo(const fs::path& root, const std::string& adminNik, const std::string& password) {
  DemoSummary sum;
  dbf::Session s;
  const Date today = base::today();
  // Runs first, because its result names the period directory that every table set is written
  // under.
  sum.period = defaultPeriod(s, root, today);
  const fs::path period = root / sum.period;
  setupRows(s, root);
  sum.operators = people(s, root, adminNik, password, today);

  warehouseRows(s, root);
  const std::vector<Item> list = items();
  std::map<std::string, long> totals;  // item -> pieces over every table set
  std::set<std::string> distinct;
  for (const TableSet& set : demoTableSets()) {
    distinct.insert(set.warehouses.begin(), set.warehouses.end());
    // Counts distinct warehouse codes: 4 from the head office, none new from P and 2 from J, so 6
    // once the loop ends.
    sum.warehouses = static_cast<int>(distinct.size());
    sum.ledgerLines += fillTableSet(s, period, set, list, adminNik, today, totals);
  }
  // Written after every table set, so each item's JUMLAH is complete.
  Table master(s, root, "MASTBRJ");
  for (const auto& it : list) master.add([&](dbf::Area& a) {
      a.replace("KODE", it.code);
      a.replace("NAMA", it.name);
      // The first four characters of the code: "BJ00" for BJ0001 to BJ0099, "BJ01" up to BJ0199,
      // "BJ02" for BJ0200.
      a.replace("GOLONGAN", it.code.substr(0, 4));
      a.replace("SATUAN", "PCS");
      a.replace("DOS", it.dos);
      a.replace("PAK", it.pak);
      a.replace("HARGA", it.price);
      a.replace("HARGA1", it.price);
      // For a price of 4750: HARGA2 4987.5, HARGA4 4275, HPP 3325.
      a.replace("HARGA2", it.price * 1.05);
      a.replace("HARGA4", it.price * 0.9);
      a.replace("HPP", it.price * 0.7);
      a.replace("JUMLAH", static_cast<double>(totals[it.code]));
      a.replace("TG_INPUT", base::TGLAWAL(today));
    });
  sum.items = static_cast<int>(list.size());
  return sum;
}

}  // namespace bjadi::tools::demo
