// The demo stories' way into their tables: a catalogued table opened with
// all its index files, and a row appended.
#pragma once

#include <filesystem>
#include <string>

#include "platform/dbf/dbf.h"
#include "store/catalogue.h"
#include "store/stock/movement_save.h"

namespace bjadi::tools::demo {

class DemoTables {
 public:
  explicit DemoTables(std::filesystem::path root) : root_(std::move(root)) {}
  ~DemoTables() { s_.closeAll(); }
  DemoTables(const DemoTables&) = delete;
  DemoTables& operator=(const DemoTables&) = delete;

  // A table of the data root, under its own name.
  dbf::Area& table(const char* name);
  // A branch's balance, ledger or header table in `dir` (the period), under `alias`.
  dbf::Area& family(store::Family family, char branch, const std::filesystem::path& dir, const char* alias);
  static void add(dbf::Area& area, const store::FieldList& fields);

 private:
  dbf::Area& open(const std::filesystem::path& dir, const std::string& name, const std::string& alias,
                  const std::vector<std::string>& indexes);
  std::filesystem::path root_;
  dbf::Session s_;
};

}  // namespace bjadi::tools::demo
