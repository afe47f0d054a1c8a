/*
 * Builds a plain-text copy of a report series. textCopyTarget turns the operator's directory and
 * name into a path and refuses names with directory parts. copySeriesToText then reads each page
 * table and writes its lines to that file, each preceded by CR LF.
 */
#include "output/text_copy.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace bjadi::output {
namespace fs = std::filesystem;
namespace {

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

std::string textCopyBytes(const std::vector<std::vector<PageLine>>& pages) {
  std::string out;
  for (const auto& page : pages)
    for (const PageLine& line : page) {
      out += "\r\n";
      std::string lap = line.lap;
      while (!lap.empty() && lap.back() == ' ') lap.pop_back();
      out += lap;
    }
  return out;
}

std::optional<fs::path> textCopyTarget(const std::string& directory, const std::string& name,
                                       std::string& reason) {
  std::string file = trim(name);
  // Names such as "../a", "/a" or "c:a" are refused by the separator test, and "." and ".." are
  // caught whole.
  if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\:") != std::string::npos ||
      file.find('\0') != std::string::npos) {
    reason = "Nama file tidak boleh berisi direktori: " + file;
    return std::nullopt;
  }
  // Any dot counts as an extension: "rep" becomes "rep.txt", while "rep.v1" stays as it is.
  if (file.find('.') == std::string::npos) file += ".txt";
  std::string dir = trim(directory);
  // Backslashes in the directory become slashes, so "lap\sub" is read as "lap/sub".
  for (char& c : dir)
    if (c == '\\') c = '/';
  fs::path base = dir.empty() ? fs::current_path() : fs::path(dir);
  return base / file;
}

bool copySeriesToText(const std::string& base, int pages, const fs::path& target, std::string& reason) {
  std::error_code ec;
  // A directory creation failure is ignored here and shows up as a failed open just below.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  if (!out) {
    reason = "File " + target.string() + " tidak bisa dibuat: " + std::strerror(errno);
    return false;
  }
  // Pages are converted one at a time in order. Because CR LF precedes each line, the file itself
  // starts with CR LF.
  for (int p = 1; p <= pages; ++p) out << textCopyBytes({readPage(base, p)});
  out.close();
  // close flushes the buffer, so the stream state after close tells whether the buffered writes
  // failed.
  if (!out) {
    reason = "File " + target.string() + " tidak bisa ditulis";
    return false;
  }
  return true;
}

}  // namespace bjadi::output
