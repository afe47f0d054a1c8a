// A pack that never leaves a table half-rewritten: the packed table and its
// indexes are written beside the old files, synced, then a commit list is
// written and the new files are renamed over the old ones.
//
// For the table KSTOCK.DBF the files beside it are:
//   KSTOCK.DBF.pack               the packed table
//   KSTOCK.DBF.KSTOCK1.NTX.pack   each rebuilt index
//   KSTOCK.DBF.packed             the commit list: one "new<TAB>old" line per
//                                 file to rename, the table last
// Until the commit list exists the old files are whole and the .pack files
// are thrown away by the next exclusive open; once it exists, the next open
// of the table finishes the renames first.
#pragma once

#include <filesystem>
#include <utility>
#include <vector>

namespace bjadi::dbf {

std::filesystem::path packedTablePath(const std::filesystem::path& table);
std::filesystem::path packedIndexPath(const std::filesystem::path& table, const std::filesystem::path& index);
std::filesystem::path packCommitPath(const std::filesystem::path& table);

// True when a committed pack of the table waits for its renames.
bool packCommitted(const std::filesystem::path& table);
// Writes the commit list (synced) for the renames (new file, old file).
void commitPack(const std::filesystem::path& table,
                const std::vector<std::pair<std::filesystem::path, std::filesystem::path>>& renames);
// Makes the renames of the list, then removes it.
void finishPack(const std::filesystem::path& table);
// For the holder of an exclusive open: finishes a committed pack (true: the
// table file was replaced) or removes what an uncommitted one left.
bool settlePack(const std::filesystem::path& table);

// The same for a table rewritten outside the engine (a regeneration): with
// the new table written to packedTablePath(table) and each new index to
// packedIndexPath(table, index), syncs them, commits the list and renames.
void replaceFromBeside(const std::filesystem::path& table, const std::vector<std::filesystem::path>& indexes);

// Flushes a file (or a directory's entries) to the disk.
void syncPath(const std::filesystem::path& path);

}  // namespace bjadi::dbf
