// Combined delivery notes ("SJ Gabungan"): delivery notes of one form that
// travel together (on one truck, say) grouped under one number, up to 60
// to a group. What a group holds, which note may stand in it, and its
// save; the screens and the printed forms are built on this.
//
// A group is saved under the save lock of the data root, and its notes'
// rules are read again there: two workstations putting one note into two
// groups, or saving one group at once, do it once.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/memo_chain.h"
#include "platform/dbf/dbf.h"
#include "store/stock/combined_check.h"

namespace bjadi::dispatch {

struct CombinedGroup {
  std::string form;                                       // five characters
  std::string number;                                     // ten characters
  Date date;
  std::vector<std::string> slots = std::vector<std::string>(store::kGroupSlots);  // blank = unused
  bool found = false;
  std::string snapshot;  // what was on file when it was loaded
};

// Opens the document tables of the branch (' ' the unsuffixed set),
// RELASI and GABUNGSJ. False (all closed) when the operator gave up an open.
bool openCombinedTables(char branch);

// The table set of these screens: the start-up operator's branch; "G" asks
// for one (an empty choice is the unsuffixed set). Nothing when the
// operator gave up.
std::optional<char> combinedBranch();

// A document whose form begins with `form` is on file.
bool formKnown(std::string_view form);
// The live header of form + number, current in "Invoice".
bool seekDocument(std::string_view form, std::string_view number);

// A typed group number as stored (ten places).
std::string groupNumberText(std::string_view typed);

// Loads group.form/number: its date and its notes in the order of its
// records. False (no notes, the date left) when it is not on file.
bool loadGroup(CombinedGroup& group);

// May the note of slot `index` stand in the group? A blank slot may.
Verdict checkSlot(const CombinedGroup& group, size_t index);

struct GroupSaved {
  std::optional<std::string> number;  // saved under it
  std::string message;                // why not
  bool told = false;                  // the message was shown on screen already
};
// Saves the group: its records reused slot by slot (a blank slot deletes
// its record), further notes appended. A new group without a note writes
// nothing.
GroupSaved saveGroup(const CombinedGroup& group);

}  // namespace bjadi::dispatch
