// The fixed header of a dBase III table: reading it (with every check a
// damaged or foreign file needs) and writing it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "platform/dbf/dbf.h"

namespace bjadi::dbf {

inline constexpr uint8_t kVersionPlain = 0x03;
inline constexpr uint8_t kVersionWithMemo = 0x83;
inline constexpr uint8_t kDescriptorEnd = 0x0D;
inline constexpr uint8_t kEndOfData = 0x1A;

// Header byte offsets used when only part of the header is rewritten.
inline constexpr int kUpdateDateOffset = 1;   // 3 bytes: YY (since 1900), MM, DD
inline constexpr int kRecordCountOffset = 4;  // 4 bytes, little-endian

struct TableHeader {
  uint8_t version = kVersionPlain;
  int updateYear = 0, updateMonth = 0, updateDay = 0;
  uint32_t recordCount = 0;
  uint16_t headerLength = 0;
  uint16_t recordLength = 0;
  std::vector<Field> fields;
  std::vector<uint32_t> offsets;  // of each field within a record (the deleted byte is at 0)

  bool hasMemoFields() const;
  // Where the record-data area would end for recordCount records.
  uint64_t dataEnd() const { return uint64_t(headerLength) + uint64_t(recordCount) * recordLength; }
};

// Parses and checks a header. `bytes` holds the file's first bytes (at least
// the header); `fileSize` is the file's size, against which the record count
// is checked (one record being appended may lie past the count). Throws
// Error naming `file` on anything inconsistent; never reads outside `bytes`.
TableHeader parseTableHeader(std::span<const uint8_t> bytes, uint64_t fileSize, const std::filesystem::path& file);

// The header bytes (descriptors and terminator included) for a new table.
// Throws Error naming `file` when the fields cannot form a table.
std::vector<uint8_t> encodeTableHeader(const std::vector<Field>& fields, uint32_t recordCount, const Date& updated,
                                       const std::filesystem::path& file);

// Field widths and offsets laid out for a field list (record length included).
uint32_t layoutRecord(const std::vector<Field>& fields, std::vector<uint32_t>& offsets);

}  // namespace bjadi::dbf
