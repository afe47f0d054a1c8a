// Making table and index files from the catalogue (the admin tool, tests and
// any routine that needs a fresh table of a catalogued layout).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "store/catalogue.h"

namespace bjadi::store {

// File names compare without regard to letter case, as on the file server.
bool sameFileName(std::string_view a, std::string_view b);
// The file in `dir` whose name equals `fileName` without regard to case.
std::optional<std::filesystem::path> findInDir(const std::filesystem::path& dir, std::string_view fileName);

// The path of a catalogued file in `dir`: the existing file of that name
// whatever its letter case, else name + ext as the catalogue writes it.
std::filesystem::path fileInDir(const std::filesystem::path& dir, const std::string& name, const std::string& ext);

// Creates the table (replacing any of that name) and builds all its indexes.
std::filesystem::path createCatalogueTable(const std::filesystem::path& dir, const TableDef& table);

// Rebuilds every catalogue index of `table` from the area (opened on that
// table) into `dir`, replacing the files; leaves them attached in order.
void rebuildIndexes(dbf::Area& area, const std::filesystem::path& dir, const TableDef& table);

// Sets or clears the header marker of one table file (see PROTEC).
void protectFile(const std::filesystem::path& dbfPath, bool toMarker);

}  // namespace bjadi::store
