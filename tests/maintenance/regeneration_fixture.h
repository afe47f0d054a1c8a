// The stock fixture plus what the regeneration tests share: rows written in
// bulk, the regeneration over the fixture's period, and the check.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "maintenance/stock_regeneration.h"
#include "platform/dbf/dbf.h"
#include "stock_fixture.h"
#include "store/access.h"
#include "store/catalogue.h"
#include "store/stock/consistency_check.h"
#include "store/stock/work_area.h"
#include "store/table_files.h"

namespace bjadi::test {

// Appends many records to a table in one session, every index attached.
inline void appendRows(const std::filesystem::path& dir, const std::string& table,
                       const std::vector<store::FieldList>& rows) {
  dbf::Session s;
  const store::TableDef* def = store::findTable(table);
  s.use(store::fileInDir(dir, def->name, ".dbf").string(), false, "BULK");
  dbf::Area& a = s.current();
  for (const auto& ix : def->indexes) a.attachIndex(store::fileInDir(dir, ix.file, ".ntx").string());
  for (const auto& fields : rows) {
    while (!a.append()) {
    }
    store::writeFields(a, fields);
    a.unlock();
  }
}

inline store::FieldList ledgerRow(const std::string& form, const std::string& kode, const std::string& gudang,
                                  double masuk, double keluar, const Date& tanggal = {2026, 1, 2}) {
  return {{"FORM", form},       {"INVOICE", std::string("N1")}, {"KODE", kode}, {"GUDANG", gudang},
          {"TANGGAL", tanggal}, {"MASUK", masuk},               {"KELUAR", keluar}};
}

inline maintenance::RegenerationResult regenerate(const StockData& data, maintenance::ItemScope scope = {}) {
  store::db().closeAll();
  maintenance::RegenerationRequest request{data.root(), data.period(), {' '}, scope, true};
  return maintenance::regenerateStock(request);
}

inline std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

}  // namespace bjadi::test
