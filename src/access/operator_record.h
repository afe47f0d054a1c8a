// The operator record of TRANSAK as the program reads and writes it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::access {

// The operator fields of a TRANSAK record (as stored, blank-padded).
struct Operator {
  std::string nik, name, branch, dept, level, codes, warehouse;
};

// The operator fields of the current record of `transak`.
Operator readOperator(const dbf::Area& transak);
// Writes name, rights and the stored password into the current record of
// `transak` (locked or just appended by the caller). The NIK, the key, is
// the caller's to write on a new record.
void writeOperator(dbf::Area& transak, const Operator& op, std::string_view storedPassword);
// The fields writeOperator writes, with their values, in that order.
std::vector<std::pair<std::string, std::string>> operatorFields(const Operator& op, std::string_view storedPassword);

}  // namespace bjadi::access
