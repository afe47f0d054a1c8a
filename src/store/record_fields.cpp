/*
 * Copies named fields of the current record into caller-owned members, with the variant's pointer
 * type choosing which area reader is used.
 */
#include "store/record_fields.h"

namespace bjadi::store {

namespace {

std::string trimmed(std::string s, Trim trim) {
  if (trim == Trim::None) return s;
  // For an all-blank value npos + 1 wraps to 0, so everything is erased and the result is an empty
  // string.
  s.erase(s.find_last_not_of(' ') + 1);
  if (trim == Trim::Both) s.erase(0, s.find_first_not_of(' '));
  return s;
}

}  // namespace

void readFields(dbf::Area& area, std::initializer_list<FieldInto> fields) {
  for (const FieldInto& f : fields) {
    if (auto* s = std::get_if<std::string*>(&f.member)) **s = trimmed(area.str(f.field), f.trim);
    if (auto* n = std::get_if<double*>(&f.member)) **n = area.num(f.field);
    if (auto* d = std::get_if<Date*>(&f.member)) **d = area.date(f.field);
    if (auto* b = std::get_if<bool*>(&f.member)) **b = area.logical(f.field);
  }
}

}  // namespace bjadi::store
