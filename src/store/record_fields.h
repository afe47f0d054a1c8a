// Reading a record into the members of a struct, one list of field names
// and members instead of a line per field:
//
//   store::readFields(row, {{"KODE", &line.kode, store::Trim::Both},
//                           {"I_BOX", &line.box}, {"TANGGAL", &line.tanggal}});
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/dbf/dbf.h"

namespace bjadi::store {

enum class Trim { None, Right, Both };  // text members: blanks removed

struct FieldInto {
  std::string_view field;
  std::variant<std::string*, double*, Date*, bool*> member;
  Trim trim = Trim::None;
};

// Reads each field of the current record into its member: text as stored
// (trimmed as asked), numbers, dates and logicals as the area reads them.
void readFields(dbf::Area& area, std::initializer_list<FieldInto> fields);

}  // namespace bjadi::store
