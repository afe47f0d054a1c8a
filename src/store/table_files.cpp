#include "store/table_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

namespace bjadi::store {
namespace fs = std::filesystem;

namespace {
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

fs::path fileInDir(const fs::path& dir, const std::string& name, const std::string& ext) {
  const std::string wanted = lower(name + ext);
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (lower(e.path().filename().string()) == wanted) return e.path();
  return dir / (name + ext);
}

void rebuildIndexes(dbf::Area& area, const fs::path& dir, const TableDef& table) {
  area.clearIndexes();
  for (const auto& ix : table.indexes) area.createIndex(fileInDir(dir, ix.file, ".ntx"), ix.key);
  if (area.indexCount() > 0) area.setOrder(1);
}

fs::path createCatalogueTable(const fs::path& dir, const TableDef& table) {
  fs::path path = fileInDir(dir, table.name, ".dbf");
  dbf::createTable(path, table.fields);
  if (!table.indexes.empty()) {
    dbf::Session s;
    if (s.use(path.string(), true, "NEWTABLE") != dbf::Session::OpenStatus::Opened)
      throw dbf::Error(path, "held by another process while it was being created");
    rebuildIndexes(s.current(), dir, table);
    s.closeAll();
  }
  return path;
}

void protectFile(const fs::path& dbfPath, bool toMarker) {
  int fd = ::open(dbfPath.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return;
  unsigned char b = 0;
  if (::pread(fd, &b, 1, 0) == 1) {
    if (!toMarker && b == 0x67) b = 0x03;
    else if (!toMarker && b == 0xE7) b = 0x83;
    else if (toMarker && b == 0x03) b = 0x67;
    else if (toMarker && b == 0x83) b = 0xE7;
    [[maybe_unused]] auto n = ::pwrite(fd, &b, 1, 0);
  }
  ::close(fd);
}

}  // namespace bjadi::store
