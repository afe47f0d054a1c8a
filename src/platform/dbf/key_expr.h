// Index key expressions compiled against a table's fields: field names
// joined by "+", UPPER(c), DTOS(d), STR(n[,w[,d]]) and SUBSTR(c,start[,len]),
// in any letter case, with spaces anywhere. Date fields inside a
// concatenation give their "YYYYMMDD" text; a numeric field alone gives its
// stored text (the STR of its value at the field's width and decimals).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::dbf {

// Appended to every message about an index that does not fit its table.
inline constexpr const char* kReindexHint = "bangun ulang indeks (bjadi-admin reindex)";

class KeyExpr {
 public:
  struct Node;

  // Throws Error naming `errorFile` for a syntax error, an unknown field or
  // function, or mismatched types.
  static KeyExpr compile(std::string_view text, const std::vector<Field>& fields,
                         const std::vector<uint32_t>& offsets, const std::filesystem::path& errorFile);

  const std::string& text() const { return text_; }
  // The result's width: the NTX key size.
  uint16_t width() const { return width_; }
  // Decimals of a numeric key (0 for character keys).
  uint16_t decimals() const { return decimals_; }
  // True when the value depends on field number `field` (0-based).
  bool uses(int field) const;

  // The key of a record (its bytes as the table stores them, the deleted
  // byte first); always exactly width() bytes.
  std::string evaluate(std::string_view record) const;
  // The same into `out` (replacing its contents), for callers that reuse a buffer.
  void evaluateInto(std::string_view record, std::string& out) const;

 private:
  std::string text_;
  uint16_t width_ = 0;
  uint16_t decimals_ = 0;
  std::vector<int> fieldsUsed_;
  std::shared_ptr<const Node> root_;
};

}  // namespace bjadi::dbf
