// Document numbers drawn from the branch counter rows of SETUP.
//
// The row "CABANG" + branch holds the branch prefix in KET positions 1..6 and,
// from position 30 on, the last number issued. A new number is the trimmed
// prefix, a hyphen and the counter + 1 as seven digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/dbf/dbf.h"

namespace bjadi::entry {

// Positions the SETUP area on the counter row of the branch: "CABANG" +
// branch, or with an empty branch the first row whose key begins with
// "CABANG". False when there is none.
bool seekBranchRow(dbf::Area& setup, std::string_view branch);

// The branch prefix (KET 1..6, six characters, blank-padded) of the
// branch's counter row; six blanks when the row is missing.
std::string branchPrefix(dbf::Area& setup, std::string_view branch);

// Issues the next number of the branch. The row is locked before the
// counter is read, so two workstations never receive the same number; it
// is unlocked right after the write. Nothing when the branch has no
// counter row (a number that could not be stored would be issued again).
std::optional<std::string> takeNextNumber(dbf::Area& setup, std::string_view branch);

// The number text for a prefix and counter: "MTS-A" and 42 -> "MTS-A-0000042".
std::string formatDocumentNumber(std::string_view prefix, long counter);

// The counter stored in a KET value (from position 30 on; 0 when blank).
long counterOf(std::string_view ket);

}  // namespace bjadi::entry
