/*
 * Reads the fixed 12-byte start of a DBF header straight from the file, without a table session,
 * and lists every regular file below a directory whose extension store::sameFileName matches with
 * .dbf, in sorted path order.
 */
#include <algorithm>
#include <fstream>

#include "admin_commands.h"
#include "store/table_files.h"

namespace bjadi::tools {
namespace fs = std::filesystem;

std::optional<RawHeader> readRawHeader(const fs::path& dbfPath) {
  std::ifstream in(dbfPath, std::ios::binary);
  unsigned char b[12];
  // A file that cannot be opened or is shorter than 12 bytes gives nullopt.
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  RawHeader h;
  h.version = b[0];
  h.year = 1900 + b[1];
  h.month = b[2];
  h.day = b[3];
  // The count is little-endian: the bytes 10 27 00 00 (hex) give 10000; the two lengths below
  // follow the same byte order.
  h.recordCount = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
  h.headerLength = static_cast<uint16_t>(b[8] | b[9] << 8);
  h.recordLength = static_cast<uint16_t>(b[10] | b[11] << 8);
  std::error_code ec;
  // With the error_code overload a failing size lookup yields static_cast<uintmax_t>(-1) instead
  // of throwing.
  h.fileSize = fs::file_size(dbfPath, ec);
  return h;
}

std::vector<fs::path> tableFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  // The iterator is built without an error_code, so a missing or unreadable dir throws
  // filesystem_error.
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && store::sameFileName(e.path().extension().string(), ".dbf")) out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace bjadi::tools
