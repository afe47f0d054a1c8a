// Demo documents written straight into the tables: a header in a branch's
// header table and one ledger row per line, with the catalogue's indexes
// kept. The balances are set from the ledger when the demo is complete.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "base/dates.h"
#include "base/value.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {

struct Line {
  const char* kode;
  double pieces, harga;
};

// One document: its header in `headers` and one ledger row per line in
// `ledger`, pieces out (or in) of the warehouse.
struct Document {
  const char* form;
  const char* number;
  const char* relasi;
  const char* gudang;
  int daysAgo;
  bool out;
  std::vector<Line> lines;
  store::FieldList extra = {};  // further header fields
};

class Tables {
 public:
  Tables(const std::filesystem::path& root, const std::string& period) : root_(root), period_(root / period) {}
  ~Tables() { s_.closeAll(); }

  dbf::Area& get(const std::string& name) {
    if (dbf::Area* a = s_.find(name)) return *a;
    const store::TableDef* def = store::findTable(name);
    const std::filesystem::path dir = def->location == store::Location::Period ? period_ : root_;
    s_.use(store::fileInDir(dir, def->name, ".dbf").string(), true, name);
    dbf::Area& a = s_.current();
    for (const auto& ix : def->indexes) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
    return a;
  }
  void add(const std::string& table, const store::FieldList& fields) {
    dbf::Area& a = get(table);
    if (!a.append()) throw dbf::Error(a.path(), "append refused");
    store::writeFields(a, fields);
    a.unlock();
  }
  void document(char branch, const Document& d, const std::string& nik) {
    const Date day = base::today().plusDays(-d.daysAgo);
    const store::FieldList common = {{"FORM", std::string(d.form)}, {"INVOICE", std::string(d.number)},
                                     {"RELASI", std::string(d.relasi)}, {"TANGGAL", day}, {"AUDIT", day},
                                     {"OPERATOR", nik}, {"CODE_ID", std::string("0")}};
    store::FieldList header = common;
    header.push_back({"GUDANG", std::string(d.gudang)});
    header.insert(header.end(), d.extra.begin(), d.extra.end());
    add(store::familyFile(store::Family::Headers, branch), header);
    int n = 0;
    for (const Line& l : d.lines) {
      store::FieldList row = common;
      row.insert(row.end(), {{"URUTAN", base::TRANSFORM(double(++n), "999")}, {"KODE", std::string(l.kode)},
                             {"GUDANG", std::string(d.gudang)}, {"HARGA", l.harga},
                             {d.out ? "KELUAR" : "MASUK", l.pieces}});
      add(store::familyFile(store::Family::Ledger, branch), row);
    }
  }

 private:
  std::filesystem::path root_, period_;
  dbf::Session s_;
};


}  // namespace bjadi::tools::demo
