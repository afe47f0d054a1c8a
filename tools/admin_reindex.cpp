// reindex DIR: rebuilds every catalogued index of every table found below DIR.
#include <cstdio>

#include "admin_commands.h"
#include "store/catalogue.h"
#include "store/table_files.h"

namespace bjadi::tools {

int runReindex(const std::vector<std::string>& args) {
  if (args.size() != 1) {
    std::fputs("usage: bjadi-admin reindex DIR\n", stderr);
    return 2;
  }
  int failures = 0;
  size_t rebuilt = 0;
  // Tables are found recursively and in sorted order, then matched to the catalogue by the file
  // stem.
  for (const auto& path : tableFiles(args[0])) {
    const store::TableDef* def = store::findTable(path.stem().string());
    if (!def) {
      std::printf("%s: not in the catalogue, skipped\n", path.string().c_str());
      continue;
    }
    // A catalogued table without indexes is skipped silently and counts neither as rebuilt nor as
    // failed.
    if (def->indexes.empty()) continue;
    try {
      store::protectFile(path, false);
      dbf::Session s;
      // A table that cannot be opened counts as a failure, but the loop goes on with the next
      // table.
      if (s.use(path.string(), true, "REINDEX") != dbf::Session::OpenStatus::Opened) {
        std::printf("%s: in use elsewhere, not rebuilt\n", path.string().c_str());
        ++failures;
        continue;
      }
      store::rebuildIndexes(s.current(), path.parent_path(), *def);
      // The count grows only after rebuildIndexes has returned without throwing.
      rebuilt += def->indexes.size();
      s.closeAll();
    } catch (const std::exception& e) {
      // Errors are printed per table and counted, so one bad table does not stop the others; any
      // failure makes the exit code 1.
      std::printf("%s: %s\n", path.string().c_str(), e.what());
      ++failures;
    }
  }
  std::printf("%zu indexes rebuilt\n", rebuilt);
  return failures ? 1 : 0;
}

}  // namespace bjadi::tools
