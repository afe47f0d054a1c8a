/*
 * Finds, creates and marks table files in a directory. Names are matched without regard to case,
 * and when none matches the name as given is used. createCatalogueTable writes the table file,
 * then opens it in a private session to build every catalogued index through rebuildIndexes and
 * closes it again. protectFile flips the first byte of a table file between paired values.
 */
#include "store/table_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

namespace bjadi::store {
namespace fs = std::filesystem;

bool sameFileName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Case is folded one byte at a time with tolower, after a cast to unsigned char so bytes above
  // 127 stay valid.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::optional<fs::path> findInDir(const fs::path& dir, std::string_view fileName) {
  std::error_code ec;
  // Returns the first match in directory order; a directory that cannot be read gives nullopt.
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (sameFileName(e.path().filename().string(), fileName)) return e.path();
  return std::nullopt;
}

fs::path fileInDir(const fs::path& dir, const std::string& name, const std::string& ext) {
  return findInDir(dir, name + ext).value_or(dir / (name + ext));
}

void rebuildIndexes(dbf::Area& area, const fs::path& dir, const TableDef& table) {
  area.clearIndexes();
  for (const auto& ix : table.indexes) area.createIndex(fileInDir(dir, ix.file, ".ntx"), ix.key);
  // The first index becomes the controlling order; with no indexes the order is left as cleared.
  if (area.indexCount() > 0) area.setOrder(1);
}

fs::path createCatalogueTable(const fs::path& dir, const TableDef& table) {
  fs::path path = fileInDir(dir, table.name, ".dbf");
  dbf::createTable(path, table.fields);
  if (!table.indexes.empty()) {
    dbf::Session s;
    // Failing to open the file just written throws rather than leaving a table without its
    // indexes.
    if (s.use(path.string(), true, "NEWTABLE") != dbf::Session::OpenStatus::Opened)
      throw dbf::Error(path, "held by another process while it was being created");
    rebuildIndexes(s.current(), dir, table);
    s.closeAll();
  }
  return path;
}

void protectFile(const fs::path& dbfPath, bool toMarker) {
  // A file that cannot be opened is left untouched without error.
  int fd = ::open(dbfPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  unsigned char b = 0;
  if (::pread(fd, &b, 1, 0) == 1) {
    // Each branch swaps one value for its pair in the chosen direction; any other first byte, or
    // the wrong direction, is written back unchanged, and a failed write is ignored.
    if (!toMarker && b == 0x67) b = 0x03;
    else if (!toMarker && b == 0xE7) b = 0x83;
    else if (toMarker && b == 0x03) b = 0x67;
    else if (toMarker && b == 0x83) b = 0xE7;
    [[maybe_unused]] auto n = ::pwrite(fd, &b, 1, 0);
  }
  ::close(fd);
}

}  // namespace bjadi::store
