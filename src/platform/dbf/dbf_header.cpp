/*
 * Converts between a table's on-disk header (a 32-byte fixed part, one 32-byte descriptor per
 * field and a terminator byte) and an in-memory TableHeader. parseTableHeader reads the fixed part
 * and walks the descriptors up to the terminator, normalising and checking each field. It then
 * checks the header length, the record length (recomputed by layoutRecord) and the file size
 * against the record count. encodeTableHeader applies the same per-field rules through
 * fieldProblem and validName, then fills a zeroed buffer with the descriptors, the fixed part and
 * the terminator.
 */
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

// p[3] is widened to uint32_t before the 24-bit shift, so a top byte of 0x80 or more cannot shift
// into the sign bit of a plain int.
uint32_t le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void put32(uint8_t* p, uint32_t v) {
  // Stores v least-significant byte first, the inverse of le32; put16 is the inverse of le16 in
  // the same way.
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
void put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

// Checks one field's type and width; returns an empty string when sound.
std::string fieldProblem(const Field& f) {
  // For numbers with decimals, the width must leave room for a digit and the point: width 5 with 3
  // decimals passes (3 + 2 = 5), while width 5 with 4 decimals fails (6 > 5).
  switch (f.type) {
    case 'C':
      return f.width == 0 ? "ruas karakter selebar 0" : "";
    case 'N':
      if (f.width == 0 || f.width > 32) return "ruas angka selebar " + std::to_string(f.width);
      if (f.decimals > 0 && f.decimals + 2 > f.width) return "ruas angka dengan desimal terlalu banyak";
      return "";
    case 'D':
      return f.width == 8 ? "" : "ruas tanggal tidak selebar 8";
    case 'L':
      return f.width == 1 ? "" : "ruas logika tidak selebar 1";
    case 'M':
      return f.width == 10 ? "" : "ruas memo tidak selebar 10";
    default:
      return std::string("jenis ruas '") + f.type + "' tidak dikenal";
  }
}

// Accepts 1 to 10 bytes, each above space and below 0x7F, so spaces, control bytes and non-ASCII
// bytes are all rejected.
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

// Offsets start at 1 because byte 0 of each record is the deleted flag. Widths 10 and 8 give
// offsets 1 and 11 and a returned length of 19; an empty list returns 1.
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
  auto fail = [&](const std::string& what) { throw Error(file, "bukan tabel yang sah: " + what); };
  // Both sizes are checked before any byte is indexed, because the fixed fields below read up to
  // byte 11.
  if (bytes.size() < kFixedHeader || fileSize < kFixedHeader) fail("berkas terlalu pendek untuk kepala tabel");
  TableHeader h;
  h.version = bytes[0];
  if (h.version != kVersionPlain && h.version != kVersionWithMemo) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "byte versi 0x%02X tidak didukung", h.version);
    fail(buf);
  }
  h.updateYear = 1900 + bytes[1];
  h.updateMonth = bytes[2];
  h.updateDay = bytes[3];
  h.recordCount = le32(&bytes[4]);
  h.headerLength = le16(&bytes[8]);
  h.recordLength = le16(&bytes[10]);
  // At least one descriptor and the terminator must fit, so the minimum is 32 + 32 + 1 = 65.
  if (h.headerLength < kFixedHeader + kDescriptorSize + 1) fail("panjang kepala terlalu kecil");
  if (h.headerLength > fileSize) fail("panjang kepala melewati akhir berkas");
  if (bytes.size() < h.headerLength) fail("kepala terpotong");

  size_t at = kFixedHeader;
  for (;;) {
    // Checking the position before reading bytes[at] keeps every read inside bytes, since
    // bytes.size() was shown to be at least headerLength.
    if (at >= h.headerLength) fail("daftar ruas tanpa penutup");
    if (bytes[at] == kDescriptorEnd) break;
    // The >= test requires a whole descriptor plus at least one more byte for the terminator
    // inside the header length.
    if (at + kDescriptorSize >= h.headerLength) fail("daftar ruas melewati panjang kepala");
    const uint8_t* d = &bytes[at];
    Field f;
    size_t len = 0;
    while (len < 11 && d[len] != 0) ++len;
    if (len == 11) fail("nama ruas tanpa penutup");
    f.name.assign(reinterpret_cast<const char*>(d), len);
    for (auto& c : f.name) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!validName(f.name)) fail("nama ruas ke-" + std::to_string(h.fields.size() + 1) + " tidak sah");
    f.type = char(std::toupper(d[11]));
    if (f.type == 'F') f.type = 'N';  // float fields hold the same text as numeric ones
    f.width = d[16];
    f.decimals = d[17];
    // Character fields read bytes 16 and 17 together as a 16-bit little-endian width, so bytes
    // 0x00 0x01 give a width of 256, and such fields have no decimals.
    if (f.type == 'C') {
      f.width = uint16_t(d[16] | (d[17] << 8));
      f.decimals = 0;
    }
    if (auto problem = fieldProblem(f); !problem.empty()) fail("ruas " + f.name + ": " + problem);
    // Names are already upper-cased, so an exact comparison also catches duplicates that differ
    // only in case.
    for (const Field& earlier : h.fields)
      if (earlier.name == f.name) fail("ruas " + f.name + " tercantum dua kali");
    h.fields.push_back(std::move(f));
    at += kDescriptorSize;
  }
  if (h.fields.empty()) fail("tidak ada ruas");
  // What lies between the terminator and the header length is padding of
  // zeros; anything else means the header length is wrong and every record
  // would be read shifted.
  for (size_t i = at + 1; i < h.headerLength; ++i)
    if (bytes[i] != 0)
      fail("panjang kepala " + std::to_string(h.headerLength) + " tidak sesuai dengan daftar ruas (penutup di " +
           std::to_string(at) + ")");
  // This also fills h.offsets, which readers of records use later.
  uint32_t length = layoutRecord(h.fields, h.offsets);
  if (length != h.recordLength)
    fail("panjang rekaman " + std::to_string(h.recordLength) + " tidak sesuai dengan ruasnya (" +
         std::to_string(length) + ")");
  // The count is the truth, but the file must hold every counted record; at
  // most one record being appended (and the end marker) may follow them.
  uint64_t end = h.dataEnd();
  // Header 65 and 3 records of 19 bytes give end = 122. Sizes from 122 to 142 (one extra record
  // plus the end marker) pass; 121 or 143 fail.
  if (fileSize < end)
    fail("berkas terpotong: " + std::to_string(h.recordCount) + " rekaman memerlukan " + std::to_string(end) +
         " byte, berkas hanya " + std::to_string(fileSize));
  if (fileSize > end + h.recordLength + 1)
    fail("jumlah rekaman " + std::to_string(h.recordCount) + " tidak sesuai dengan ukuran berkas " +
         std::to_string(fileSize));
  return h;
}

std::vector<uint8_t> encodeTableHeader(const std::vector<Field>& fields, uint32_t recordCount, const Date& updated,
                                       const std::filesystem::path& file) {
  if (fields.empty()) throw Error(file, "tabel memerlukan paling sedikit satu ruas");
  // Two fields give 32 + 64 + 1 = 97 bytes.
  size_t headerLength = kFixedHeader + kDescriptorSize * fields.size() + 1;
  std::vector<uint32_t> offsets;
  // Summed in 64 bits so many wide fields cannot wrap before the 0xFFFF check.
  uint64_t recordLength = 1;
  for (const auto& f : fields) recordLength += f.width;
  if (headerLength > 0xFFFF || recordLength > 0xFFFF) throw Error(file, "ruas terlalu banyak atau terlalu lebar");
  layoutRecord(fields, offsets);

  std::vector<uint8_t> out(headerLength, 0);
  bool memo = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    // The copy lets names and types be normalised without touching the caller's list.
    Field f = fields[i];
    for (auto& c : f.name) c = char(std::toupper(static_cast<unsigned char>(c)));
    f.type = char(std::toupper(static_cast<unsigned char>(f.type)));
    if (!validName(f.name)) throw Error(file, "nama ruas \"" + f.name + "\" tidak sah");
    // Character widths use byte 17 as their high byte, so decimals cannot be stored and are
    // dropped before the checks.
    if (f.type == 'C') f.decimals = 0;
    if (auto problem = fieldProblem(f); !problem.empty()) throw Error(file, "ruas " + f.name + ": " + problem);
    // Earlier entries in fields have not been upper-cased, so strcasecmp is needed to match names
    // that differ only in case.
    for (size_t j = 0; j < i; ++j)
      if (strcasecmp(fields[j].name.c_str(), f.name.c_str()) == 0)
        throw Error(file, "ruas " + f.name + " tercantum dua kali");
    memo = memo || f.type == 'M';
    uint8_t* d = &out[kFixedHeader + kDescriptorSize * i];
    // Names have at most 10 bytes, so byte 10 stays zero from the zero-filled buffer and serves as
    // the NUL that parsing requires.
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
  // The version is set after the loop because any single memo field selects the memo version.
  out[0] = memo ? kVersionWithMemo : kVersionPlain;
  out[1] = uint8_t(updated.year - 1900);
  out[2] = uint8_t(updated.month);
  out[3] = uint8_t(updated.day);
  put32(&out[4], recordCount);
  put16(&out[8], uint16_t(headerLength));
  put16(&out[10], uint16_t(recordLength));
  // The terminator takes the last byte, so no padding follows it and the parser's zero-padding
  // check passes.
  out[headerLength - 1] = kDescriptorEnd;
  return out;
}

}  // namespace bjadi::dbf
