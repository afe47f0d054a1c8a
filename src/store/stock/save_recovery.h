// Finishing a document save that a writer left half-made when it died (see
// save_journal.h): run on the next open of the working tables, by every
// save before it writes, and by bjadi-admin check.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/dbf/dbf.h"
#include "store/stock/save_journal.h"

namespace bjadi::store {

// Takes the save lock of `dir` (the directory of MASTBRJ) when its journal
// holds a save, and finishes it. Returns what was done and any problem, one
// line each (in the operator's words); empty when there was nothing to do.
// Throws dbf::Error when a table of the save cannot be opened or written.
std::vector<std::string> recoverSaves(const std::filesystem::path& dir);

// The same for the journal beside `session`'s MASTBRJ, found without
// opening it, for a screen about to open its tables: after a power cut a
// table the log names may be cut short, and opens only once it is mended.
std::vector<std::string> recoverSavesBeforeOpening(const dbf::Session& session);

// The same for a caller that already holds the lock.
std::vector<std::string> finishLeftOverSave(SaveJournal& journal);

// Finishes a save left over and checkpoints (SaveJournal::checkpoint), for
// work about to renumber or replace the records of tables a logged save may
// name (pack, zap, regeneration), whose plans must not be made again on the
// new files after a power cut. The caller holds those tables alone.
void checkpointSaves(const std::filesystem::path& dir);

}  // namespace bjadi::store
