// Document numbers drawn from the branch counter rows of SETUP.
//
// The row "CABANG" + branch holds the branch prefix in KET positions 1..6 and,
// from position 30 on, the last number issued. A new number is the trimmed
// prefix, a hyphen and the counter + 1 as seven digits.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "entry/document_number.h"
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

// ---- the rules of the numbered documents (document_number.h) -------------

// Documents of the entry screens: a header of forms[0] in "Invoice" and
// ledger rows of each form in "Kartu" (both on FORM+INVOICE). On file when
// the header or a row of the number is; the snapshot is the header and the
// rows, in order.
NumberRules movementNumbering(std::vector<std::string> forms);
std::string movementSnapshot(const std::vector<std::string>& forms, const std::string& number);

// New documents take the branch counter's next number ("CABANG" + branch);
// the save raises the counter to the number used.
void useBranchCounter(NumberRules& rules, dbf::Area& setup, std::string branch);

// New documents take the counter row `key` + 1 as `width` digits (KET holds
// the plain number); the save raises the counter (creating the row).
void usePlainCounter(NumberRules& rules, dbf::Area& setup, std::string key, int width);
// That counter + 1 as the proposal shown on a new document's form.
std::string plainCounterProposal(dbf::Area& setup, std::string_view key, int width);

// A number typed as digits only, right-aligned in `width` places filled
// with `fill` ('0' or ' '); any other text as typed.
std::string alignedNumber(std::string_view typed, size_t width, char fill);

}  // namespace bjadi::entry
