#include "platform/dbf/dbf_header.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace bjadi::dbf {
namespace {

constexpr size_t kFixedHeader = 32;
constexpr size_t kDescriptorSize = 32;

uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Checks one field's type and width; returns an empty string when sound.
std::string fieldProblem(const Field& f) {
  switch (f.type) {
    case 'C':
      return f.width == 0 ? "character field of width 0" : "";
    case 'N':
      if (f.width == 0 || f.width > 32) return "numeric field of width " + std::to_string(f.width);
      if (f.decimals > 0 && f.decimals + 2 > f.width) return "numeric field with too many decimals";
      return "";
    case 'D':
      return f.width == 8 ? "" : "date field not 8 wide";
    case 'L':
      return f.width == 1 ? "" : "logical field not 1 wide";
    case 'M':
      return f.width == 10 ? "" : "memo field not 10 wide";
    default:
      return std::string("unknown field type '") + f.type + "'";
  }
}

bool validName(const std::string& name) {
  if (name.empty() || name.size() > 10) return false;
  for (unsigned char c : name)
    if (c <= ' ' || c >= 0x7F) return false;
  return true;
}

}  // namespace

bool TableHeader::hasMemoFields() const {
  for (const auto& f : fields)
    if (f.type == 'M') return true;
  return false;
}

uint32_t layoutRecord(const std::vector<Field>& fields, std::vector<uint32_t>& offsets) {
  offsets.clear();
  uint32_t at = 1;
  for (const auto& f : fields) {
    offsets.push_back(at);
    at += f.width;
  }
  return at;
}

TableHeader parseTableHeader(std::span<const uint8_t> bytes, uint64_t fileSize, const std::filesystem::path& file) {
  auto fail = [&](const std::string& what) { throw Error(file, "not a valid table: " + what); };
  if (bytes.size() < kFixedHeader || fileSize < kFixedHeader) fail("file too short for a table header");
  TableHeader h;
  h.version = bytes[0];
  if (h.version != kVersionPlain && h.version != kVersionWithMemo) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "unsupported version byte 0x%02X", h.version);
    fail(buf);
  }
  h.updateYear = 1900 + bytes[1];
  h.updateMonth = bytes[2];
  h.updateDay = bytes[3];
  h.recordCount = le32(&bytes[4]);
  h.headerLength = le16(&bytes[8]);
  h.recordLength = le16(&bytes[10]);
  if (h.headerLength < kFixedHeader + kDescriptorSize + 1) fail("header length too small");
  if (h.headerLength > fileSize) fail("header length beyond the end of the file");
  if (bytes.size() < h.headerLength) fail("header truncated");

  size_t at = kFixedHeader;
  for (;;) {
    if (at >= h.headerLength) fail("field descriptors have no terminator");
    if (bytes[at] == kDescriptorEnd) break;
    if (at + kDescriptorSize >= h.headerLength) fail("field descriptors run past the header length");
    const uint8_t* d = &bytes[at];
    Field f;
    size_t len = 0;
    while (len < 11 && d[len] != 0) ++len;
    if (len == 11) fail("field name not terminated");
    f.name.assign(reinterpret_cast<const char*>(d), len);
    for (auto& c : f.name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!validName(f.name)) fail("bad field name in descriptor " + std::to_string(h.fields.size() + 1));
    f.type = char(std::toupper(d[11]));
    if (f.type == 'F') f.type = 'N';  // float fields hold the same text as numeric ones
    f.width = d[16];
    f.decimals = d[17];
    if (f.type == 'C') {
      f.width = uint16_t(d[16] | (d[17] << 8));
      f.decimals = 0;
    }
    if (auto problem = fieldProblem(f); !problem.empty()) fail("field " + f.name + ": " + problem);
    h.fields.push_back(std::move(f));
    at += kDescriptorSize;
  }
  if (h.fields.empty()) fail("no fields");
  uint32_t length = layoutRecord(h.fields, h.offsets);
  if (length != h.recordLength)
    fail("record length " + std::to_string(h.recordLength) + " does not match the fields (" + std::to_string(length) +
         ")");
  // The count is the truth, but the file must hold every counted record; at
  // most one record being appended (and the end marker) may follow them.
  uint64_t end = h.dataEnd();
  if (fileSize < end)
    fail("file truncated: " + std::to_string(h.recordCount) + " records need " + std::to_string(end) +
         " bytes, the file has " + std::to_string(fileSize));
  if (fileSize > end + h.recordLength + 1)
    fail("record count " + std::to_string(h.recordCount) + " disagrees with the file size " +
         std::to_string(fileSize));
  return h;
}

std::vector<uint8_t> encodeTableHeader(const std::vector<Field>& fields, uint32_t recordCount, const Date& updated,
                                       const std::filesystem::path& file) {
  if (fields.empty()) throw Error(file, "a table needs at least one field");
  size_t headerLength = kFixedHeader + kDescriptorSize * fields.size() + 1;
  std::vector<uint32_t> offsets;
  uint64_t recordLength = 1;
  for (const auto& f : fields) recordLength += f.width;
  if (headerLength > 0xFFFF || recordLength > 0xFFFF) throw Error(file, "too many or too wide fields");
  layoutRecord(fields, offsets);

  std::vector<uint8_t> out(headerLength, 0);
  bool memo = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    Field f = fields[i];
    for (auto& c : f.name) c = char(std::toupper(static_cast<unsigned char>(c)));
    f.type = char(std::toupper(static_cast<unsigned char>(f.type)));
    if (!validName(f.name)) throw Error(file, "bad field name \"" + f.name + "\"");
    if (f.type == 'C') f.decimals = 0;
    if (auto problem = fieldProblem(f); !problem.empty()) throw Error(file, "field " + f.name + ": " + problem);
    for (size_t j = 0; j < i; ++j)
      if (strcasecmp(fields[j].name.c_str(), f.name.c_str()) == 0)
        throw Error(file, "field " + f.name + " appears twice");
    memo = memo || f.type == 'M';
    uint8_t* d = &out[kFixedHeader + kDescriptorSize * i];
    std::memcpy(d, f.name.data(), f.name.size());
    d[11] = uint8_t(f.type);
    put32(d + 12, offsets[i]);
    if (f.type == 'C') {
      d[16] = uint8_t(f.width & 0xFF);
      d[17] = uint8_t(f.width >> 8);
    } else {
      d[16] = uint8_t(f.width);
      d[17] = f.decimals;
    }
  }
  out[0] = memo ? kVersionWithMemo : kVersionPlain;
  out[1] = uint8_t(updated.year - 1900);
  out[2] = uint8_t(updated.month);
  out[3] = uint8_t(updated.day);
  put32(&out[4], recordCount);
  put16(&out[8], uint16_t(headerLength));
  put16(&out[10], uint16_t(recordLength));
  out[headerLength - 1] = kDescriptorEnd;
  return out;
}

}  // namespace bjadi::dbf
