/*
 * Appends fixed demo rows to catalogue tables under the data root: three archived production
 * lines, each written to both REALHIS and REAL, unit factors for two items, two machines, two cost
 * centres and two SETUP counters. One dbf::Session opens each table in turn with every catalogue
 * index attached, so appends keep the indexes current, and closes it before the next one.
 */
#include "demo_archive.h"

#include "base/dates.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"
#include "store/table_files.h"

namespace bjadi::tools::demo {

namespace {

// One archived line. form, number and position keep the padded widths the tables store, such as "
// 20" and "  1".
struct ArchiveLine {
  const char* form;
  const char* number;
  const char* position;
  const char* item;
  double units1, units2, units3;
  const char* part;
};

}  // namespace

void fillArchiveDemo(const std::filesystem::path& root) {
  dbf::Session s;
  // add uses findTable's result directly, so name must be a catalogue table. For each table it
  // attaches every index, then appends, writes and unlocks one row at a time, and closes the table
  // by alias.
  auto add = [&](const char* name, const std::vector<store::FieldList>& rows) {
    const store::TableDef* def = store::findTable(name);
    s.use(store::fileInDir(root, def->name, ".dbf").string(), true, name);
    dbf::Area& a = s.current();
    for (const auto& ix : def->indexes) a.attachIndex(store::fileInDir(root, ix.file, ".ntx").string());
    for (const store::FieldList& fields : rows) {
      if (!a.append()) throw dbf::Error(a.path(), "append refused");
      store::writeFields(a, fields);
      a.unlock();
    }
    s.close(name);
  };
  using S = std::string;
  const Date today = base::today();
  const ArchiveLine lines[] = {
      {" 20", "RPJ0000001", "  1", "BJ0001", 1, 0, 4, "PACKING"},
      {" 20", "RPJ0000001", "  2", "BJ0002", 0, 2, 0, "PACKING"},
      {" 25", "RPN0000001", "  1", "BJ0003", 0, 0, 6, "QC"},
  };
  std::vector<store::FieldList> his, real;
  // Each line gives a history row and a realisation row that share form, number, position, item
  // and job JOP0000001 dated today. Only the REAL row carries the three unit quantities and the
  // department.
  for (const ArchiveLine& l : lines) {
    his.push_back({{"FORM", S(l.form)}, {"NO_FORM", S(l.number)}, {"TGL_FORM", today}, {"NO_URUT", S(l.position)},
                   {"KODE", S(l.item)}, {"NO_JOB", S("JOP0000001")}, {"TGL_JOB", today}});
    real.push_back({{"FORM", S(l.form)}, {"NO_FORM", S(l.number)}, {"NO_URUT", S(l.position)},
                    {"NO_JOB", S("JOP0000001")}, {"TGL_JOB", today}, {"KODE", S(l.item)}, {"JUMLAH1", l.units1},
                    {"JUMLAH2", l.units2}, {"JUMLAH3", l.units3}, {"BAGIAN", S(l.part)}});
  }
  add("REALHIS", his);
  add("REAL", real);
  // A box of BJ0001 and BJ0002 holds 2 packs of 6 pieces.
  add("STOBRJ", {{{"KODE", S("BJ0001")}, {"NO_JOB", S("9999999999")}, {"KONV1_2", 2.0}, {"KONV2_3", 6.0}},
                 {{"KODE", S("BJ0002")}, {"NO_JOB", S("9999999999")}, {"KONV1_2", 2.0}, {"KONV2_3", 6.0}}});
  add("MESIN", {{{"KODE", S("MS01")}, {"NAMAM", S("MESIN PACKING 1")}},
                {{"KODE", S("MS02")}, {"NAMAM", S("MESIN QC")}}});
  add("MASTCOS", {{{"KODE", S("CC01")}, {"NAMA", S("PRODUKSI LINI 1")}},
                  {{"KODE", S("CC02")}, {"NAMA", S("PRODUKSI LINI 2")}}});
  // The counters the requests' realisations are numbered from.
  add("SETUP", {{{"SETUP", S("REALPMBBJ")}, {"KET", S("0")}}, {{"SETUP", S("REALPMBJN")}, {"KET", S("0")}}});
}

}  // namespace bjadi::tools::demo
