// Demo rows the stock reports group by: the product groups of the demo items
// (their codes' first four characters) and the title of the head office.
#include "demo_data.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::demo {

void fillReportDemo(const std::filesystem::path& root) {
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
  for (const auto& g : groups) {
    if (!golong.append()) throw dbf::Error(golong.path(), "append refused");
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
}

}  // namespace bjadi::demo
