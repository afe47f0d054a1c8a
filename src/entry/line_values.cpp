/*
 * Reads and writes 1-based line elements. Reads return an empty value when the index is out of
 * range or the element holds another type.
 */
#include "entry/line_values.h"

namespace bjadi::entry {

double numAt(const Line& line, int n) {
  if (n < 1 || size_t(n) > line.size()) return 0;
  const double* d = std::get_if<double>(&line[size_t(n - 1)]);
  return d ? *d : 0;
}

std::string textAt(const Line& line, int n) {
  if (n < 1 || size_t(n) > line.size()) return {};
  const std::string* s = std::get_if<std::string>(&line[size_t(n - 1)]);
  return s ? *s : std::string();
}

Date dateAt(const Line& line, int n) {
  if (n < 1 || size_t(n) > line.size()) return {};
  const Date* d = std::get_if<Date>(&line[size_t(n - 1)]);
  return d ? *d : Date{};
}

void setAt(Line& line, int n, base::Value value) {
  if (n < 1) return;
  // For example, setting element 5 of a two-element line makes elements 3 and 4 hold 0.0.
  if (line.size() < size_t(n)) line.resize(size_t(n), base::Value(0.0));
  line[size_t(n - 1)] = std::move(value);
}

// A number or date element also counts as blank, because textAt gives empty text for it.
bool blankAt(const Line& line, int n) { return base::rtrim(textAt(line, n)).empty(); }

}  // namespace bjadi::entry
