/*
 * DemoTables opens tables into a session of its own, each with all the index files it is given,
 * and appends rows to them. table() looks a name up in the catalogue and opens it from the data
 * root, while family() opens a branch table in a chosen directory. Every table stays open until
 * the destructor closes the session.
 */
#include "demo_tables.h"

#include "store/table_files.h"

namespace bjadi::tools::demo {

dbf::Area& DemoTables::open(const std::filesystem::path& dir, const std::string& name, const std::string& alias,
                            const std::vector<std::string>& indexes) {
  s_.use(store::fileInDir(dir, name, ".dbf").string(), true, alias);
  dbf::Area& a = s_.current();
  for (const auto& ix : indexes) a.attachIndex(store::fileInDir(dir, ix, ".ntx").string());
  return a;
}

dbf::Area& DemoTables::table(const char* name) {
  const store::TableDef* def = store::findTable(name);
  std::vector<std::string> ix;
  for (const auto& i : def->indexes) ix.push_back(i.file);
  return open(root_, def->name, name, ix);
}

dbf::Area& DemoTables::family(store::Family family, char branch, const std::filesystem::path& dir, const char* alias) {
  return open(dir, store::familyFile(family, branch), alias, store::familyIndexes(family, branch));
}

// A refused append throws dbf::Error naming the file; otherwise the fields are written and the
// record is unlocked.
void DemoTables::add(dbf::Area& a, const store::FieldList& fields) {
  if (!a.append()) throw dbf::Error(a.path(), "append refused");
  store::writeFields(a, fields);
  a.unlock();
}

}  // namespace bjadi::tools::demo
