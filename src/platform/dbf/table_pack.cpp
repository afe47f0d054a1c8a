#include "platform/dbf/table_pack.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/dbf/dbf.h"
#include "platform/dbf/file_io.h"
#include "platform/dbf/ntx_change_log.h"

namespace bjadi::dbf {
namespace fs = std::filesystem;

namespace {

fs::path beside(const fs::path& table, const std::string& suffix) {
  return table.parent_path() / (table.filename().string() + suffix);
}

// File names in the list are plain names when they lie beside the table.
std::string listed(const fs::path& file, const fs::path& table) {
  return file.parent_path() == table.parent_path() ? file.filename().string() : file.string();
}

fs::path unlisted(const std::string& name, const fs::path& table) {
  const fs::path p = name;
  return p.is_absolute() ? p : table.parent_path() / p;
}

[[noreturn]] void packFailed(const fs::path& file, const std::string& what) {
  throw Error(file, what + ": " + std::strerror(errno));
}

}  // namespace

fs::path packedTablePath(const fs::path& table) { return beside(table, ".pack"); }
fs::path packedIndexPath(const fs::path& table, const fs::path& index) {
  return beside(table, "." + index.filename().string() + ".pack");
}
fs::path packCommitPath(const fs::path& table) { return beside(table, ".packed"); }

bool packCommitted(const fs::path& table) {
  std::error_code ec;
  return fs::exists(packCommitPath(table), ec);
}

void syncPath(const fs::path& path) { io::syncPath(path); }

void commitPack(const fs::path& table, const std::vector<std::pair<fs::path, fs::path>>& renames) {
  const fs::path list = packCommitPath(table);
  const fs::path draft = beside(table, ".packed.pack");  // thrown away with the rest until renamed
  {
    std::ofstream out(draft, std::ios::trunc);
    for (const auto& [from, to] : renames) out << listed(from, table) << '\t' << listed(to, table) << '\n';
    if (!out.flush()) packFailed(draft, "gagal menulis daftar pemadatan");
  }
  syncPath(draft);
  if (!io::rename(draft, list)) packFailed(list, "gagal menulis daftar pemadatan");
  syncPath(table.parent_path().empty() ? fs::path(".") : table.parent_path());
}

void finishPack(const fs::path& table) {
  const fs::path list = packCommitPath(table);
  std::ifstream in(list);
  std::error_code ec;
  for (std::string line; std::getline(in, line);) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const fs::path from = unlisted(line.substr(0, tab), table), to = unlisted(line.substr(tab + 1), table);
    if (!fs::exists(from, ec)) continue;
    // The replaced index's change log holds pages of the old file: it must
    // not be replayed onto the new one.
    ntx::ChangeLog(to).clear();
    if (!io::rename(from, to)) packFailed(to, "gagal mengganti berkas hasil pemadatan");
  }
  in.close();
  fs::remove(list, ec);
  syncPath(table.parent_path().empty() ? fs::path(".") : table.parent_path());
}

void replaceFromBeside(const fs::path& table, const std::vector<fs::path>& indexes) {
  std::vector<std::pair<fs::path, fs::path>> renames;
  for (const fs::path& index : indexes) renames.emplace_back(packedIndexPath(table, index), index);
  renames.emplace_back(packedTablePath(table), table);  // the table last, as the list wants it
  for (const auto& [beside, old] : renames) syncPath(beside);
  commitPack(table, renames);
  finishPack(table);
}

bool settlePack(const fs::path& table) {
  if (packCommitted(table)) {
    finishPack(table);
    return true;
  }
  const std::string prefix = table.filename().string() + ".";
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(table.parent_path().empty() ? fs::path(".") : table.parent_path(), ec)) {
    const std::string name = e.path().filename().string();
    auto endsWith = [&](std::string_view end) {
      // ".pack" may begin at the dot that ends the prefix (NAME.DBF.pack).
      return name.size() + 1 >= prefix.size() + end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    // The files of a pack that never committed, and the change logs of
    // indexes it was building.
    if (name.compare(0, prefix.size(), prefix) == 0 && (endsWith(".pack") || endsWith(".pack.jnl")))
      fs::remove(e.path(), ec);
  }
  return false;
}

}  // namespace bjadi::dbf
