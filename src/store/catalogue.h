// The table catalogue: every table of the data directory with its fields,
// its index files and their key expressions, where it lives and the alias it
// is opened under. One place answers "which files, which indexes, which
// fields" for every screen, report and tool.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

// Where a table file lives: the data root (installation-wide settings,
// operators, master data, document registers) or the period directory
// (stock balances, ledger, document headers, count tags and snapshot).
enum class Location { Root, Period };

// The logical tables that exist once per branch.
enum class Family { Stock, Ledger, Headers, CountTags, CountSnapshot };

struct IndexDef {
  std::string file;  // index file name without extension, as the program writes it
  std::string key;   // key expression; date fields appear as DTOS(field)
};

struct TableDef {
  std::string name;   // file name without extension, upper case
  std::string alias;  // alias the program opens it under
  Location location = Location::Root;
  std::vector<dbf::Field> fields;
  std::vector<IndexDef> indexes;  // in the order writers attach them
  std::optional<Family> family;   // set for members of a per-branch family
  char branch = ' ';              // family member's branch letter; ' ' = unsuffixed

  // Case-insensitive; nullptr when the table has no such field.
  const dbf::Field* field(std::string_view fieldName) const;
  // Case-insensitive lookup of one of this table's index files.
  const IndexDef* index(std::string_view indexFile) const;
};

// The branch letters; "G" is not a branch but lets an operator choose one.
inline constexpr std::string_view kBranchLetters = "PCJSBDLUIGHMKAONE";
// ' ' (the unsuffixed set) followed by every branch letter that has tables.
const std::vector<char>& tableBranches();

// Every table, family members expanded for the unsuffixed set and every branch.
const std::vector<TableDef>& allTables();
// Case-insensitive; nullptr for a table the catalogue does not know.
const TableDef* findTable(std::string_view name);
// The table that owns an index file (case-insensitive), nullptr when none.
const TableDef* findIndexOwner(std::string_view indexFile);

// Family member names: branch ' ' (or '\0') is the unsuffixed file.
// familyFile(Family::Ledger, 'J') == "STOCKKJ", familyFile(Family::Ledger, ' ') == "KSTOCK".
std::string familyFile(Family family, char branch);
std::vector<std::string> familyIndexes(Family family, char branch);
// "Stock", "Kartu", "Invoice", "Tag1", "Acuan".
std::string familyAlias(Family family);
const TableDef& familyTable(Family family, char branch);

// The page table of a report series: LAP C 500, DETEK C 20, DTFONT N 2.
const std::vector<dbf::Field>& reportPageFields();

}  // namespace bjadi::store
