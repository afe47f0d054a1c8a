// The raw catalogue data and the field dictionary it is written with; only
// catalogue.cpp turns it into TableDefs.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/catalogue.h"

namespace bjadi::store::detail {

// One field from "NAME" (its standard type and width) or "NAME:C40",
// "NAME:N12.2", "NAME:N6", "NAME:D", "NAME:L", "NAME:M".
dbf::Field fieldFromSpec(std::string_view spec);
// A blank-separated list of field specs.
std::vector<dbf::Field> fieldsFromSpec(std::string_view list);

struct TableSpec {
  const char* name;
  const char* alias;
  const char* fields;
  std::vector<IndexDef> indexes;
};
// The tables that exist once, all in the data root.
const std::vector<TableSpec>& singleTableSpecs();

struct FamilySpec {
  Family family;
  const char* plain;   // unsuffixed file
  const char* prefix;  // prefix of the branch files
  const char* alias;
  const char* fields;
  // Index files are the member's file name followed by the suffix.
  std::vector<std::pair<std::string, std::string>> indexes;  // suffix, key
};
const std::vector<FamilySpec>& familySpecs();

}  // namespace bjadi::store::detail
