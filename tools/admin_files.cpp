#include <algorithm>
#include <cctype>
#include <fstream>

#include "admin_commands.h"

namespace bjadi::admin {
namespace fs = std::filesystem;

namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::optional<RawHeader> readRawHeader(const fs::path& dbfPath) {
  std::ifstream in(dbfPath, std::ios::binary);
  unsigned char b[12];
  if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return std::nullopt;
  RawHeader h;
  h.version = b[0];
  h.year = 1900 + b[1];
  h.month = b[2];
  h.day = b[3];
  h.recordCount = uint32_t(b[4]) | uint32_t(b[5]) << 8 | uint32_t(b[6]) << 16 | uint32_t(b[7]) << 24;
  h.headerLength = static_cast<uint16_t>(b[8] | b[9] << 8);
  h.recordLength = static_cast<uint16_t>(b[10] | b[11] << 8);
  std::error_code ec;
  h.fileSize = fs::file_size(dbfPath, ec);
  return h;
}

std::vector<fs::path> tableFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    if (e.is_regular_file() && lower(e.path().extension().string()) == ".dbf") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

std::optional<fs::path> findInDir(const fs::path& dir, const std::string& fileName) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (lower(e.path().filename().string()) == lower(fileName)) return e.path();
  return std::nullopt;
}

}  // namespace bjadi::admin
