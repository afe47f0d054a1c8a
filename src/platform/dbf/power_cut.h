// Mending what a power cut between two checkpoints of the save journal may
// leave of a table and its indexes (every write since the last sync kept or
// lost on its own, in any order), so that they open again. For the save
// journal's recovery, which then rebuilds the indexes in place and writes
// every record its logged saves wrote in full.
#pragma once

#include <filesystem>

namespace bjadi::dbf {

// The table's count becomes the whole records the file holds, what follows
// them goes, and a record that reads as never written (no deletion mark) is
// blanked.
void mendTableAfterPowerCut(const std::filesystem::path& table);
// An index whose header still names its key but whose tree cannot be read
// (its root or free page past the end of the file) becomes an empty tree of
// that key, ready to be rebuilt. True when it was mended.
bool mendIndexAfterPowerCut(const std::filesystem::path& index);

}  // namespace bjadi::dbf
