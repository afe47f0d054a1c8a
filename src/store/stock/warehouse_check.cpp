/*
 * Lists faulty balance rows across an installation. The warehouse list is read once from the
 * root's SETUP table and its setup.ntx index; when either is missing, or the table cannot be
 * opened, the list is empty and only blank warehouses are reported. Every balance table of every
 * branch, in the root and in each directory directly below it, is then walked row by row in its
 * own session, and a line naming the file, record number and item is collected for each fault.
 */
#include "store/stock/warehouse_check.h"

#include <algorithm>

#include "base/value.h"
#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/warehouses.h"
#include "store/table_files.h"

namespace bjadi::store {
namespace fs = std::filesystem;
namespace {

std::vector<std::string> listedIn(const fs::path& root) {
  auto setupFile = findInDir(root, "SETUP.dbf");
  if (!setupFile) return {};
  dbf::Session s;
  // The table is opened without its index, so the index file is attached by hand before
  // listedWarehouses seeks in it.
  if (s.use(setupFile->string(), false, "SETUP") != dbf::Session::OpenStatus::Opened) return {};
  auto index = findInDir(root, "setup.ntx");
  if (!index) return {};
  s.current().attachIndex(index->string());
  return listedWarehouses(s.current());
}

void checkTable(const fs::path& file, const std::vector<std::string>& listed, std::vector<std::string>& out) {
  dbf::Session s;
  if (s.use(file.string(), false, "BAL") != dbf::Session::OpenStatus::Opened) return;
  dbf::Area& a = s.current();
  for (a.goTop(); !a.eof(); a.skip(1)) {
    const std::string wh = base::trim(a.str("GUDANG"));
    const std::string where = file.string() + ": rekaman " + std::to_string(a.recno()) + " (" +
                              base::trim(a.str("KODE")) + ")";
    // A blank warehouse is always reported; an unlisted one only when the list is not empty.
    if (wh.empty())
      out.push_back(where + " gudangnya kosong");
    else if (!listed.empty() && std::find(listed.begin(), listed.end(), wh) == listed.end())
      out.push_back(where + " bergudang " + wh + ", yang tidak tercantum sebagai baris SETUP GUDANG" + wh);
  }
}

}  // namespace

std::vector<std::string> checkBalanceWarehouses(const fs::path& dataRoot) {
  std::vector<std::string> out;
  const std::vector<std::string> listed = listedIn(dataRoot);
  // The root stays first and only its subdirectories are sorted; a directory that cannot be read
  // adds no subdirectories.
  std::vector<fs::path> dirs{dataRoot};
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dataRoot, ec))
    if (entry.is_directory()) dirs.push_back(entry.path());
  std::sort(dirs.begin() + 1, dirs.end());
  for (const fs::path& dir : dirs)
    for (char branch : tableBranches())
      if (auto file = findInDir(dir, familyFile(Family::Stock, branch) + ".dbf")) checkTable(*file, listed, out);
  return out;
}

}  // namespace bjadi::store
