/*
 * Builds the table catalogue once, on first use, from the raw single-table and family specs, and
 * answers lookups by table or index file name. Single tables are placed in the data root. Each
 * family is expanded into one period-directory member per entry of tableBranches. The constructor
 * maps every table and index file by its upper-cased name and throws logic_error on any duplicate,
 * so each name leads to exactly one TableDef.
 */
#include "store/catalogue.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <unordered_map>

#include "store/catalogue_data.h"

namespace bjadi::store {
namespace {

std::string upper(std::string_view s) {
  std::string out(s);
  for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool sameName(std::string_view a, std::string_view b) { return upper(a) == upper(b); }

// '\0' means the unsuffixed set, the same as ' '; lower-case letters are accepted.
char normaliseBranch(char branch) { return branch == '\0' ? ' ' : static_cast<char>(std::toupper(branch)); }

const detail::FamilySpec& familySpec(Family family) {
  for (const auto& f : detail::familySpecs())
    if (f.family == family) return f;
  throw std::logic_error("unknown table family");
}

TableDef buildFamilyMember(const detail::FamilySpec& spec, char branch) {
  TableDef t;
  // Branch ' ' takes the plain file name; any other branch appends its letter to the prefix, for
  // example prefix STOCKK with 'J' gives STOCKKJ.
  t.name = branch == ' ' ? spec.plain : std::string(spec.prefix) + branch;
  t.alias = spec.alias;
  t.location = Location::Period;
  t.fields = detail::fieldsFromSpec(spec.fields);
  // Index files are named after the member: suffix "2" on STOCKKJ gives STOCKKJ2, and suffix ""
  // gives the index file the table's own name.
  for (const auto& [suffix, key] : spec.indexes) t.indexes.push_back({t.name + suffix, key});
  t.family = spec.family;
  t.branch = branch;
  return t;
}

struct Catalogue {
  std::vector<TableDef> tables;
  std::unordered_map<std::string, size_t> byName;
  std::unordered_map<std::string, size_t> byIndex;

  Catalogue() {
    for (const auto& s : detail::singleTableSpecs()) {
      TableDef t;
      t.name = s.name;
      t.alias = s.alias;
      t.location = Location::Root;
      t.fields = detail::fieldsFromSpec(s.fields);
      t.indexes = s.indexes;
      tables.push_back(std::move(t));
    }
    for (const auto& f : detail::familySpecs())
      for (char b : tableBranches()) tables.push_back(buildFamilyMember(f, b));
    for (size_t i = 0; i < tables.size(); ++i) {
      if (!byName.emplace(upper(tables[i].name), i).second)
        throw std::logic_error("table listed twice: " + tables[i].name);
      for (const auto& ix : tables[i].indexes)
        if (!byIndex.emplace(upper(ix.file), i).second)
          throw std::logic_error("index file listed twice: " + ix.file);
    }
  }
};

const Catalogue& catalogue() {
  static const Catalogue c;
  return c;
}

}  // namespace

const dbf::Field* TableDef::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (sameName(f.name, fieldName)) return &f;
  return nullptr;
}

const IndexDef* TableDef::index(std::string_view indexFile) const {
  for (const auto& ix : indexes)
    if (sameName(ix.file, indexFile)) return &ix;
  return nullptr;
}

const std::vector<char>& tableBranches() {
  static const std::vector<char> branches = [] {
    std::vector<char> b{' '};
    // 'G' gets no tables; the list starts with ' ' for the unsuffixed set.
    for (char c : kBranchLetters)
      if (c != 'G') b.push_back(c);
    return b;
  }();
  return branches;
}

const std::vector<TableDef>& allTables() { return catalogue().tables; }

const TableDef* findTable(std::string_view name) {
  const auto& c = catalogue();
  auto it = c.byName.find(upper(name));
  // The returned pointers stay valid because tables is built once inside a static and never
  // changed afterwards.
  return it == c.byName.end() ? nullptr : &c.tables[it->second];
}

const TableDef* findIndexOwner(std::string_view indexFile) {
  const auto& c = catalogue();
  auto it = c.byIndex.find(upper(indexFile));
  return it == c.byIndex.end() ? nullptr : &c.tables[it->second];
}

const TableDef& familyTable(Family family, char branch) {
  branch = normaliseBranch(branch);
  const auto& spec = familySpec(family);
  const TableDef* t = findTable(branch == ' ' ? std::string(spec.plain) : std::string(spec.prefix) + branch);
  // A branch outside tableBranches, for example 'G' or an unknown letter, finds no member and
  // gives invalid_argument.
  if (!t || t->family != family || t->branch != branch)
    throw std::invalid_argument(std::string("no table set for branch '") + branch + "'");
  return *t;
}

std::string familyFile(Family family, char branch) { return familyTable(family, branch).name; }

std::vector<std::string> familyIndexes(Family family, char branch) {
  std::vector<std::string> out;
  // Index files come back in the order writers attach them.
  for (const auto& ix : familyTable(family, branch).indexes) out.push_back(ix.file);
  return out;
}

std::string familyAlias(Family family) { return familySpec(family).alias; }

const std::vector<dbf::Field>& reportPageFields() {
  static const std::vector<dbf::Field> fields = detail::fieldsFromSpec("LAP:C500 DETEK:C20 DTFONT:N2");
  return fields;
}

}  // namespace bjadi::store
